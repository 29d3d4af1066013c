#include "routing/routing.h"

#include <cmath>

#include "project/numbers.h"
#include "routing/hydrograph_report.h"
#include "ui/frame.h"
#include "ui/framed_table.h"

namespace kovril {

namespace {

constexpr double seconds_per_minute = 60;

// A step is a whole-minute step when floor(t) equals floor(100 t) / 100, with
// 100 t formed in double from the single t: true on the one step of each
// minute whose clock lies within 0.01 minute above the whole minute.
bool whole_minute_step(float t) {
  return std::floor(double(t)) == std::floor(100 * double(t)) / 100;
}

void store(std::vector<float>& values, int k, float value) {
  const auto index = static_cast<std::size_t>(k);
  if (values.size() <= index) values.resize(index + 1, 0.0f);
  values[index] = value;
}

void draw_heading(Console& console) {
  write_at(console, 3, 14, "TIME      INFLOW      STAGE    OUTFLOW      VOLUME", colour::white, colour::black);
  write_at(console, 4, 14, "(min)     (cfs)       (ft)      (cfs)       (cu ft)", colour::white, colour::black);
  write_at(console, 5, 14,
           repeat(0xC4, 5) + std::string(5, ' ') + repeat(0xC4, 6) + std::string(6, ' ') + repeat(0xC4, 5) +
               std::string(4, ' ') + repeat(0xC4, 7) + std::string(6, ' ') + repeat(0xC4, 7),
           colour::white, colour::black);
}

}  // namespace

void route(RoutingState& state, float printout_interval, const std::function<void(const RoutingRecord&)>& on_record) {
  const Hydrograph& h = state.hydrograph;
  RoutingResults& results = state.results;
  const float dt = state.time_step;  // min
  float previous_clock = h.start_time;
  float previous_inflow = 0;  // cfs
  float volume = 0;           // cu ft
  float max_volume = 0, max_inflow = 0, max_outflow = 0;
  float minute_counter = single(double(printout_interval) - 1);
  results.count = 0;

  float t = previous_clock;
  while (t < h.end_time) {
    t = single(double(previous_clock) + dt);
    float inflow;  // cfs
    if (t > h.end_time) {
      t = h.end_time;
      inflow = h.end_flow;
    } else {
      inflow = inflow_at_time(h, t);
    }
    // Inflow volume over the step from the mean of the two inflows.
    volume = single((double(previous_inflow) + inflow) * dt * seconds_per_minute / 2 + volume);
    const float stage = stage_for_volume(state.stage_storage, volume);
    float outflow = outflow_for_stage(state.stage_discharge, stage);
    if (outflow < 0) outflow = 0;
    volume = single(volume - double(outflow) * dt * seconds_per_minute);

    if (whole_minute_step(t)) {
      minute_counter = single(double(minute_counter) + 1);
      if (minute_counter == printout_interval) {
        minute_counter = 0;
        const int k = ++results.count;
        if (volume >= max_volume) {
          max_volume = volume;
          results.max_volume_index = k;
        }
        if (inflow > max_inflow) {
          max_inflow = inflow;
          results.max_inflow_index = k;
        }
        if (outflow > max_outflow) {
          max_outflow = outflow;
          results.max_outflow_index = k;
        }
        store(results.time, k, t);
        store(results.inflow, k, inflow);
        store(results.stage, k, stage);
        store(results.outflow, k, outflow);
        store(results.volume, k, volume);
        on_record(RoutingRecord{t, inflow, stage, outflow, volume});
      }
    }
    previous_clock = t;
    previous_inflow = inflow;
  }
}

void run_routing(Context& ctx, RoutingState& state) {
  Console& console = ctx.console();
  read_hydrograph_file(ctx, state.hydrograph);
  read_stage_storage_file(ctx, state.stage_storage);
  read_stage_discharge_file(ctx, state.stage_discharge);

  DetentionHydrographReport report(ctx);
  report.begin();
  clear_work_area(console);
  draw_heading(console);
  show_processing_line(ctx);
  console.color(colour::light_grey, colour::black);
  console.set_scroll_region(6, 23);

  RoutingResults& results = state.results;
  route(state, ctx.inputs.printout_interval, [&](const RoutingRecord& record) {
    report.add_row(record);
    if (results.count > 1) console.line_end();
    show_framed_row(console, 11, hydrograph_table_line(record));
  });
  if (results.count > 0) console.line_end();
  const auto at = static_cast<std::size_t>(results.max_volume_index);
  const float volume = at < results.volume.size() ? results.volume[at] : 0.0f;
  const float time = at < results.time.size() ? results.time[at] : 0.0f;
  show_framed_end_lines(console, "    END OF SIMULATION -- MAXIMUM VOLUME =", volume, time);
  report.finish(volume, time);
  press_any_key(ctx);
}

}  // namespace kovril
