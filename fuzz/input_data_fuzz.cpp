// libFuzzer target: the input data file reader on any bytes. A file it takes
// must come back the same when its inputs are written out and read again,
// but for the blanks at the ends of the value items: a value in double
// quotes keeps its blanks on the first reading and loses them on the next.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/run_time_error.h"
#include "project/input_data_file.h"

namespace {

using kovril::ProjectInputs;

ProjectInputs read(std::string bytes, const ProjectInputs& current) {
  kovril::TextInput file(std::move(bytes));
  return kovril::read_input_data(file, current);
}

// The fields held as values (items 6 to 28 but the curve count).
constexpr std::string ProjectInputs::*value_items[] = {
    &ProjectInputs::report_file,           &ProjectInputs::drainage_area,
    &ProjectInputs::overland_length,       &ProjectInputs::overland_slope,
    &ProjectInputs::channel_length,        &ProjectInputs::channel_slope,
    &ProjectInputs::channel_width,         &ProjectInputs::channel_depth,
    &ProjectInputs::mannings_n,            &ProjectInputs::pre_runoff_coefficient,
    &ProjectInputs::post_runoff_coefficient, &ProjectInputs::hydrograph_file,
    &ProjectInputs::time_of_concentration, &ProjectInputs::max_release_rate,
    &ProjectInputs::stage_storage_file,    &ProjectInputs::stage_discharge_file,
};

ProjectInputs without_blanks_at_value_ends(ProjectInputs in) {
  for (auto item : value_items) in.*item = kovril::trim(in.*item);
  for (std::string& name : in.id_curve_files) name = kovril::trim(name);
  return in;
}

bool same_rows(const kovril::AreaTable& a, const kovril::AreaTable& b) {
  if (a.row_count != b.row_count) return false;
  for (int k = 1; k <= kovril::max_area_rows; ++k) {
    const kovril::AreaRow &x = a.row(k), &y = b.row(k);
    if (x.description != y.description || x.area != y.area || x.c != y.c) return false;
  }
  return true;
}

bool same(const ProjectInputs& a, const ProjectInputs& b) {
  for (auto item : value_items)
    if (a.*item != b.*item) return false;
  return a.job_description == b.job_description && a.id_curve_files == b.id_curve_files &&
         a.id_curve_file_count == b.id_curve_file_count && a.printout_interval == b.printout_interval &&
         a.graphics_display == b.graphics_display && a.max_release_rate_value == b.max_release_rate_value &&
         same_rows(a.pre_areas, b.pre_areas) && same_rows(a.post_areas, b.post_areas);
}

// What the first reading replaces: text in every row, so that a row the
// reader fails to blank differs from the second reading over fresh inputs.
ProjectInputs filled_current() {
  ProjectInputs in;
  for (kovril::AreaTable* table : {&in.pre_areas, &in.post_areas})
    for (kovril::AreaRow& row : table->rows) row = {"OLD ROW", "        1", "   .5"};
  in.report_file = "OLD.RPT";
  in.max_release_rate_value = 42;
  return in;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ProjectInputs current = filled_current();
  ProjectInputs first;
  try {
    first = read(std::string(reinterpret_cast<const char*>(data), size), current);
  } catch (const kovril::RunTimeError&) {
    return 0;  // a corrupted file: nothing is loaded
  }
  ProjectInputs again;
  try {
    again = read(kovril::input_data_text(first), ProjectInputs{});
  } catch (const kovril::RunTimeError&) {
    __builtin_trap();  // what was written cannot be read back
  }
  if (!same(again, without_blanks_at_value_ends(first))) __builtin_trap();
  return 0;
}
