#include "drainage/flows.h"

#include <algorithm>

#include "drainage/drainage_report.h"
#include "project/numbers.h"

namespace kovril {

namespace {

// The constants of the formulas, as singles.
constexpr float faa_runoff_term = 1.1f;          // the 1.1 of (1.1 - C)
constexpr float length_exponent = 0.5f;          // L^0.5
constexpr float slope_exponent = 0.33333331f;    // S^(1/3): the single nearest .3333333
constexpr float faa_factor = 1.8f;
constexpr float channel_sides = 2;               // the wetted perimeter: two sides and the bottom
constexpr float radius_exponent = 0.6666667f;    // R^(2/3)
constexpr float manning_factor = 1.49f;  // US customary units
constexpr float seconds_per_minute = 60;
constexpr float least_tc = 5;  // min

// (1.1 - C) x L^0.5 / S^(1/3) x 1.8, left to right, in minutes.
float overland_time(float c, const FlowInputs& in) {
  return single(divide((faa_runoff_term - double(c)) * power(in.overland_length_ft, length_exponent),
                       power(in.overland_slope_pct, slope_exponent)) *
                faa_factor);
}

}  // namespace

FlowInputs take_flow_inputs(const ProjectInputs& in) {
  const auto value = [](const std::string& text) { return single(text_value(text)); };
  return FlowInputs{value(in.drainage_area),  value(in.overland_length), value(in.overland_slope),
                    value(in.channel_length), value(in.channel_slope),   value(in.channel_width),
                    value(in.channel_depth),  value(in.mannings_n),      value(in.pre_runoff_coefficient),
                    value(in.post_runoff_coefficient)};
}

FlowResults compute_times(const FlowInputs& in) {
  FlowResults r;
  if (in.overland_length_ft > 0) {
    r.overland_time_existing = overland_time(in.c_existing, in);
    r.overland_time_developed = overland_time(in.c_developed, in);
  }
  if (in.channel_length_ft > 0) {
    // Hydraulic radius of a rectangular channel, ft.
    const float radius = single(
        in.channel_width_ft * divide(in.channel_depth_ft, channel_sides * double(in.channel_depth_ft) + in.channel_width_ft));
    r.channel_velocity = single(
        divide(power(radius, radius_exponent) * square_root(in.channel_slope) * manning_factor, in.manning_n));
    r.travel_time = single(divide(in.channel_length_ft, double(r.channel_velocity) * seconds_per_minute));
  }
  r.tc_existing = std::max(single(double(r.overland_time_existing) + r.travel_time), least_tc);
  r.tc_developed = std::max(single(double(r.overland_time_developed) + r.travel_time), least_tc);
  return r;
}

float peak_flow(float c, float intensity, float area) { return single(double(c) * intensity * area); }

std::vector<std::string> listed_curve_files(const ProjectInputs& inputs) {
  std::vector<std::string> files;
  for (int k = 1; k <= static_cast<int>(inputs.id_curve_file_count); ++k) files.push_back(trim(inputs.id_curve_file(k)));
  return files;
}

FlowHandOff compute_flows(const ProjectInputs& inputs, DrainageState& drainage, const ReportTarget& report_target,
                          const std::vector<std::string>& curve_files, FlowsSink& sink, const CurvesRead& read) {
  const FlowInputs& in = drainage.flow_inputs;
  FlowHandOff& hand_off = drainage.hand_off;
  hand_off = FlowHandOff{};
  FlowResults& times = drainage.flow_results;
  times = compute_times(in);

  DrainageReport report(report_target, drainage);
  sink.opening_file(report_target.file_name);
  report.begin();
  for (std::size_t k = 0; k < curve_files.size(); ++k) {
    sink.opening_file(curve_files[k]);
    const IdCurve curve = read.curve(curve_files[k]);
    sink.file_read();
    CurveFlow flow{curve.description};
    flow.intensity_existing = intensity_at(curve, times.tc_existing);
    flow.runoff_existing = peak_flow(in.c_existing, flow.intensity_existing, in.area_ac);
    // The first curve's existing peak is the release the basin may not exceed.
    if (k == 0) hand_off.release_rate = flow.runoff_existing;
    flow.intensity_developed = intensity_at(curve, times.tc_developed);
    flow.runoff_developed = peak_flow(in.c_developed, flow.intensity_developed, in.area_ac);
    hand_off.time_of_concentration = times.tc_developed;
    sink.flow(flow);
    report.write_flow_line(flow);
  }
  sink.flows_done(times);

  report.write_toc_page();
  if (inputs.pre_areas.row_count > 1 || inputs.post_areas.row_count > 1) report.write_composite_page();
  report.close();
  report_target.report_written = true;
  return hand_off;
}

}  // namespace kovril
