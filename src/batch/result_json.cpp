#include "batch/result_json.h"

#include <nlohmann/json.hpp>

#include "batch/csv.h"
#include "project/numbers.h"

namespace kovril {

namespace {

using json = nlohmann::ordered_json;

// A single as the double of its shortest text, so that the document shows
// 1.18053 and not the single's whole binary expansion.
double number(float value) { return std::stod(shortest_number(value)); }
double value_of(const std::string& text) { return number(single(text_value(text))); }

json area_rows(const AreaTable& table) {
  json rows = json::array();
  for (int k = 1; k < table.row_count; ++k)
    rows.push_back({{"description", trim(table.row(k).description)},
                    {"area_ac", value_of(table.row(k).area)},
                    {"c", value_of(table.row(k).c)}});
  return rows;
}

json inputs_of(const ProjectInputs& in) {
  json curves = json::array();
  for (int k = 1; k <= static_cast<int>(in.id_curve_file_count); ++k) curves.push_back(trim(in.id_curve_file(k)));
  return {
      {"job_description", trim(in.job_description)},
      {"report_file", trim(in.report_file)},
      {"drainage_area_ac", value_of(in.drainage_area)},
      {"overland_length_ft", value_of(in.overland_length)},
      {"overland_slope_pct", value_of(in.overland_slope)},
      {"channel_length_ft", value_of(in.channel_length)},
      {"channel_slope_ft_per_ft", value_of(in.channel_slope)},
      {"channel_width_ft", value_of(in.channel_width)},
      {"channel_depth_ft", value_of(in.channel_depth)},
      {"mannings_n", value_of(in.mannings_n)},
      {"c_existing", value_of(in.pre_runoff_coefficient)},
      {"c_developed", value_of(in.post_runoff_coefficient)},
      {"id_curve_files", curves},
      {"hydrograph_file", trim(in.hydrograph_file)},
      {"time_of_concentration_min", value_of(in.time_of_concentration)},
      {"max_release_rate_cfs", value_of(in.max_release_rate)},
      {"stage_storage_file", trim(in.stage_storage_file)},
      {"stage_discharge_file", trim(in.stage_discharge_file)},
      {"printout_interval_min", number(in.printout_interval)},
      {"graphics_display", trim(display_name(in.graphics_display))},
      {"predevelopment_areas", area_rows(in.pre_areas)},
      {"postdevelopment_areas", area_rows(in.post_areas)},
  };
}

json times_of(const FlowResults& r) {
  return {{"overland_existing_min", number(r.overland_time_existing)},
          {"overland_developed_min", number(r.overland_time_developed)},
          {"channel_velocity_ft_per_s", number(r.channel_velocity)},
          {"travel_time_min", number(r.travel_time)},
          {"existing_min", number(r.tc_existing)},
          {"developed_min", number(r.tc_developed)}};
}

json flows_of(const std::vector<CurveFlow>& flows) {
  json out = json::array();
  for (const CurveFlow& f : flows)
    out.push_back({{"description", f.description},
                   {"intensity_existing_in_per_hr", number(f.intensity_existing)},
                   {"intensity_developed_in_per_hr", number(f.intensity_developed)},
                   {"runoff_existing_cfs", number(f.runoff_existing)},
                   {"runoff_developed_cfs", number(f.runoff_developed)},
                   {"runoff_increase_cfs", number(single(double(f.runoff_developed) - f.runoff_existing))}});
  return out;
}

json rational_of(const RationalRun& r) {
  return {{"time_of_concentration_min", number(r.inputs.tc)},
          {"release_rate_cfs", number(r.inputs.qout)},
          {"area_ac", number(r.inputs.area)},
          {"c", number(r.inputs.c)},
          {"durations", r.rows.size()},
          {"max_volume_cu_ft", number(r.result.max_volume)},
          {"max_volume_duration_min", number(r.result.max_volume_time)},
          {"max_volume_inflow_cfs", number(r.result.max_volume_inflow)}};
}

json routing_of(const RoutingRun& r) {
  const RoutingResults& res = r.results;
  const auto at = [&](const std::vector<float>& values, int k) {
    return number(k >= 0 && static_cast<std::size_t>(k) < values.size() ? values[static_cast<std::size_t>(k)] : 0.0f);
  };
  return {{"records", res.count},
          {"max_volume_cu_ft", number(r.maximum.volume)},
          {"max_volume_time_min", number(r.maximum.time)},
          {"peak_inflow_cfs", at(res.inflow, res.max_inflow_index)},
          {"peak_inflow_time_min", at(res.time, res.max_inflow_index)},
          {"peak_outflow_cfs", at(res.outflow, res.max_outflow_index)},
          {"peak_outflow_time_min", at(res.time, res.max_outflow_index)},
          {"peak_stage_ft", number(r.peak_stage)},
          {"peak_stage_time_min", number(r.peak_stage_time)}};
}

}  // namespace

std::string results_json(const ProjectRun& run, const std::vector<std::string>& printed) {
  const json document = {
      {"project", run.places.project},
      {"inputs", inputs_of(run.inputs)},
      {"times_of_concentration", run.drainage ? times_of(run.drainage->flow_results) : json(nullptr)},
      {"flows", flows_of(run.flows)},
      {"modified_rational", run.rational ? rational_of(*run.rational) : json(nullptr)},
      {"routing", run.routing ? routing_of(*run.routing) : json(nullptr)},
      {"messages", printed},
  };
  return document.dump(2) + "\n";
}

}  // namespace kovril
