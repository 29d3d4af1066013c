#pragma once
// The project's fields as the fuzz targets of the input data file compare
// them: which are read as values, and whether two projects hold the same.

#include <string>

#include "project/project_inputs.h"

namespace kovril::fuzz {

using kovril::ProjectInputs;

// The fields held as values (items 6 to 28 but the curve count).
inline constexpr std::string ProjectInputs::*value_items[] = {
    &ProjectInputs::report_file,           &ProjectInputs::drainage_area,
    &ProjectInputs::overland_length,       &ProjectInputs::overland_slope,
    &ProjectInputs::channel_length,        &ProjectInputs::channel_slope,
    &ProjectInputs::channel_width,         &ProjectInputs::channel_depth,
    &ProjectInputs::mannings_n,            &ProjectInputs::pre_runoff_coefficient,
    &ProjectInputs::post_runoff_coefficient, &ProjectInputs::hydrograph_file,
    &ProjectInputs::time_of_concentration, &ProjectInputs::max_release_rate,
    &ProjectInputs::stage_storage_file,    &ProjectInputs::stage_discharge_file,
};

inline ProjectInputs without_blanks_at_value_ends(ProjectInputs in) {
  for (auto item : value_items) in.*item = kovril::trim(in.*item);
  for (std::string& name : in.id_curve_files) name = kovril::trim(name);
  return in;
}

inline bool same_rows(const kovril::AreaTable& a, const kovril::AreaTable& b) {
  if (a.row_count != b.row_count) return false;
  for (int k = 1; k <= kovril::max_area_rows; ++k) {
    const kovril::AreaRow &x = a.row(k), &y = b.row(k);
    if (x.description != y.description || x.area != y.area || x.c != y.c) return false;
  }
  return true;
}

inline bool same(const ProjectInputs& a, const ProjectInputs& b) {
  for (auto item : value_items)
    if (a.*item != b.*item) return false;
  return a.job_description == b.job_description && a.id_curve_files == b.id_curve_files &&
         a.id_curve_file_count == b.id_curve_file_count && a.printout_interval == b.printout_interval &&
         a.graphics_display == b.graphics_display && a.max_release_rate_value == b.max_release_rate_value &&
         same_rows(a.pre_areas, b.pre_areas) && same_rows(a.post_areas, b.post_areas);
}

}  // namespace kovril::fuzz
