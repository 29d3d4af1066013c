#include "drainage/flows.h"

#include "drainage/drainage_report.h"
#include "project/numbers.h"
#include "ui/frame.h"

namespace kovril {

namespace {

// The constants as the singles they were stored in.
constexpr float c_1_1 = 1.1f;
constexpr float half = 0.5f;
constexpr float one_third = 0.33333331f;  // the single nearest .3333333
constexpr float c_1_8 = 1.8f;
constexpr float two = 2;
constexpr float two_thirds = 0.6666667f;
constexpr float manning_factor = 1.49f;  // US customary units
constexpr float seconds_per_minute = 60;
constexpr float least_tc = 5;  // min

// (1.1 - C) x L^0.5 / S^(1/3) x 1.8, left to right, in minutes.
float overland_time(float c, const FlowInputs& in) {
  return single(divide((c_1_1 - double(c)) * power(in.overland_length_ft, half),
                       power(in.overland_slope_pct, one_third)) *
                c_1_8);
}

void draw_table_heads(Console& console) {
  console.color(colour::white, colour::black);
  const std::string heads[] = {
      "                  EXISTING   DEVELOPED   EXISTING  DEVELOPED    RUNOFF",
      "                  INTENSITY  INTENSITY    RUNOFF    RUNOFF     INCREASE",
      "     DESCRIPTION   (in/hr)    (in/hr)     (cfs)      (cfs)      (cfs)",
      std::string(5, ' ') + repeat(0xC4, 11) + "  " + repeat(0xC4, 9) + "  " + repeat(0xC4, 9) + "   " +
          repeat(0xC4, 8) + "  " + repeat(0xC4, 9) + "   " + repeat(0xC4, 8),
  };
  for (int i = 0; i < 4; ++i) {
    console.locate(8 + i, 4);
    console.print_line(heads[i]);
  }
  console.color(colour::light_grey, colour::black);
}

void show_time_line(Console& console, const char* label, float minutes, const char* picture) {
  console.locate(console.cursor_row(), 6);
  console.color(colour::light_grey, colour::black);
  console.print(label);
  console.color(colour::white, colour::black);
  console.print_line(number_picture(minutes, picture));
}

}  // namespace

FlowResults compute_times(const FlowInputs& in) {
  FlowResults r;
  if (in.overland_length_ft > 0) {
    r.overland_time_existing = overland_time(in.c_existing, in);
    r.overland_time_developed = overland_time(in.c_developed, in);
  }
  if (in.channel_length_ft > 0) {
    // Hydraulic radius of a rectangular channel, ft.
    const float radius = single(
        in.channel_width_ft * divide(in.channel_depth_ft, two * double(in.channel_depth_ft) + in.channel_width_ft));
    r.channel_velocity = single(
        divide(power(radius, two_thirds) * square_root(in.channel_slope) * manning_factor, in.manning_n));
    r.travel_time = single(divide(in.channel_length_ft, double(r.channel_velocity) * seconds_per_minute));
  }
  r.tc_existing = std::max(single(double(r.overland_time_existing) + r.travel_time), least_tc);
  r.tc_developed = std::max(single(double(r.overland_time_developed) + r.travel_time), least_tc);
  return r;
}

float peak_flow(float c, float intensity, float area) { return single(double(c) * intensity * area); }

void compute_flows(Context& ctx, DrainageState& drainage, IdCurve& curve) {
  Console& console = ctx.console();
  const FlowInputs& in = drainage.flow_inputs;
  clear_work_area(console);
  draw_table_heads(console);
  FlowResults& times = drainage.flow_results;
  times = compute_times(in);

  DrainageReport report(ctx, drainage);
  report.begin();
  for (int k = 1; k <= static_cast<int>(ctx.inputs.id_curve_file_count); ++k) {
    read_id_curve(ctx, curve, k);
    CurveFlow flow{curve.description};
    flow.intensity_existing = intensity_at(curve, times.tc_existing);
    flow.runoff_existing = peak_flow(in.c_existing, flow.intensity_existing, in.area_ac);
    if (k == 1) {
      // The first curve's existing peak is the release the basin may not exceed.
      ctx.inputs.max_release_rate = number_text(flow.runoff_existing);
      ctx.inputs.max_release_rate_value = flow.runoff_existing;
    }
    flow.intensity_developed = intensity_at(curve, times.tc_developed);
    flow.runoff_developed = peak_flow(in.c_developed, flow.intensity_developed, in.area_ac);
    ctx.inputs.time_of_concentration = number_text(times.tc_developed);
    console.locate(console.cursor_row(), 6);
    console.print_line(flow_table_row(flow));
    report.write_flow_line(flow);
  }
  console.line_end();
  show_time_line(console, "EXISTING TIME OF CONCENTRATION =", times.tc_existing, "#####.#");
  show_time_line(console, "DEVELOPED TIME OF CONCENTRATION =", times.tc_developed, "####.#");
  press_any_key(ctx);

  report.write_toc_page();
  if (ctx.inputs.pre_areas.row_count > 1 || ctx.inputs.post_areas.row_count > 1) report.write_composite_page();
  report.close();
  ctx.arm(ErrorTrap::General);
  ctx.shell.report_written = 1;
}

}  // namespace kovril
