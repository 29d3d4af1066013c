#include "routing/routing.h"

#include <charconv>
#include <cmath>

#include "project/numbers.h"
#include "routing/hydrograph_report.h"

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

// One step of the volume balance: the inflow volume from the mean of the
// two inflows comes in, the outflow at the stage that reaches goes out.
struct Balance {
  double inflow_volume;   // cu ft
  float stage;            // ft
  float outflow;          // cfs, never below 0
  double outflow_volume;  // cu ft
  float volume;           // cu ft, after the step
};

// The two basin lookups of a run, each resuming where its last one ended.
struct BasinCursors {
  explicit BasinCursors(const RoutingState& state)
      : stage_for_volume(state.stage_storage.storage, state.stage_storage.stage, state.stage_storage.count),
        outflow_for_stage(state.stage_discharge.stage, state.stage_discharge.discharge, state.stage_discharge.count) {}
  IntervalCursor stage_for_volume;
  IntervalCursor outflow_for_stage;
};

Balance balance(float dt, float previous_inflow, float inflow, float volume, BasinCursors& basin) {
  Balance b{};
  b.inflow_volume = (double(previous_inflow) + inflow) * dt * seconds_per_minute / 2;
  volume = single(b.inflow_volume + volume);
  b.stage = basin.stage_for_volume(volume);
  b.outflow = basin.outflow_for_stage(b.stage);
  if (b.outflow < 0) b.outflow = 0;
  b.outflow_volume = double(b.outflow) * dt * seconds_per_minute;
  b.volume = single(volume - b.outflow_volume);
  return b;
}

}  // namespace

bool routing_clock_advances(float t) { return single(double(t) + time_step) > t; }

void check_routing_clock(const Hydrograph& h) {
  if (!(h.start_time < h.end_time)) return;  // no step is made
  const auto refuse = [](const char* end, float time) {
    const std::string longest = number_text(longest_routed_time);
    // The time with every digit it needs, for 262144.03 is not 262144.
    char shown[64];
    char* shown_end = std::to_chars(shown, shown + sizeof shown, time, std::chars_format::fixed).ptr;
    throw RunTimeError(ErrorCode::Overflow, "the inflow hydrograph " + std::string(end) + " " +
                                                std::string(shown, shown_end) +
                                                " min; the routing's clock, in steps of 0.01 min, follows a hydrograph "
                                                "from -" + longest + " to " + longest + " min only");
  };
  // The clock takes every value from the start to just below the end.
  if (!routing_clock_advances(h.start_time)) refuse("starts at", h.start_time);
  if (!routing_clock_advances(std::nextafter(h.end_time, h.start_time))) refuse("ends at", h.end_time);
}

void route(RoutingState& state, float printout_interval, const std::function<void(const RoutingRecord&)>& on_record) {
  check_routing_clock(state.hydrograph);
  const Hydrograph& h = state.hydrograph;
  RoutingResults& results = state.results;
  const float dt = time_step;  // min
  float previous_clock = h.start_time;
  float previous_inflow = 0;  // cfs
  float volume = 0;           // cu ft
  float max_volume = 0, max_inflow = 0, max_outflow = 0;
  float minute_counter = single(double(printout_interval) - 1);
  results.count = 0;
  StepTotals& totals = state.totals;
  totals = StepTotals{};
  // Each step's lookups land in or next to the intervals of the step before.
  IntervalCursor inflow_at_time(h.time, h.flow, h.count);
  BasinCursors basin(state);

  float t = previous_clock;
  while (t < h.end_time) {
    t = single(double(previous_clock) + dt);
    float inflow;  // cfs
    if (t > h.end_time) {
      t = h.end_time;
      inflow = h.end_flow;
    } else {
      inflow = inflow_at_time(t);
    }
    const Balance step = balance(dt, previous_inflow, inflow, volume, basin);
    const float stage = step.stage;
    const float outflow = step.outflow;
    volume = step.volume;

    if (totals.steps++ == 0) totals.stage = StepPeak{stage, t};
    totals.inflow_volume += step.inflow_volume;
    totals.outflow_volume += step.outflow_volume;
    totals.outflow.take(outflow, t);
    totals.stage.take(stage, t);
    totals.volume.take(volume, t);
    totals.final_volume = volume;
    totals.final_time = t;
    totals.final_inflow = inflow;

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

DrainDown drain_down(const RoutingState& state, float printout_interval, float limit,
                     const std::function<void(const RoutingRecord&)>& on_record) {
  const StepTotals& totals = state.totals;
  const float dt = time_step;  // min
  DrainDown result;
  result.volume = totals.volume;
  float volume = totals.final_volume;  // cu ft
  float previous_inflow = totals.final_inflow;
  float t = totals.final_time;
  float next_record = single(double(t) + printout_interval);
  const double end = double(totals.final_time) + limit;
  BasinCursors basin(state);
  while (!(volume < 0.01 * result.volume.value) && t < end) {
    if (!routing_clock_advances(t)) {
      result.clock_ended = true;
      break;
    }
    t = single(double(t) + dt);
    const Balance step = balance(dt, previous_inflow, 0, volume, basin);
    volume = step.volume;
    previous_inflow = 0;
    result.volume.take(volume, t);
    if (t >= next_record) {
      on_record(RoutingRecord{t, 0, step.stage, step.outflow, volume});
      next_record = single(double(next_record) + printout_interval);
    }
  }
  result.drained = volume < 0.01 * result.volume.value;
  result.time = t;
  result.volume_left = volume;
  return result;
}

RoutingFiles routing_files(const ProjectInputs& inputs) {
  return RoutingFiles{trim(inputs.hydrograph_file), trim(inputs.stage_storage_file), trim(inputs.stage_discharge_file)};
}

std::string missing_routing_input(const ProjectInputs& inputs) {
  if (trim(inputs.hydrograph_file).empty()) return "inflow hydrograph input filename";
  if (trim(inputs.stage_storage_file).empty()) return "stage/storage input filename";
  if (trim(inputs.stage_discharge_file).empty()) return "stage/discharge input filename";
  if (trim(inputs.report_file).empty()) return "report output filename";
  return "";
}

RoutingMaximum routing_maximum(const RoutingResults& results) {
  const auto at = static_cast<std::size_t>(results.max_volume_index);
  return RoutingMaximum{at < results.volume.size() ? results.volume[at] : 0.0f,
                        at < results.time.size() ? results.time[at] : 0.0f};
}

RoutingMaximum run_routing(float printout_interval, RoutingState& state, const RoutingFiles& files,
                           const ReportTarget& report_target, RoutingSink& sink) {
  const auto read = [&](const std::string& name, auto& table, auto reader) {
    sink.opening_file(name);
    reader(name, table);
    sink.file_read();
  };
  read(files.hydrograph, state.hydrograph, read_hydrograph_file);
  read(files.stage_storage, state.stage_storage, read_stage_storage_file);
  read(files.stage_discharge, state.stage_discharge, read_stage_discharge_file);
  // Refused before the report is begun, so that nothing is written.
  check_routing_clock(state.hydrograph);

  DetentionHydrographReport report(report_target);
  report.begin();
  sink.report_begun();
  route(state, printout_interval, [&](const RoutingRecord& record) {
    // One text for the report and the screen.
    const std::string line = hydrograph_table_line(record);
    report.add_line(line);
    sink.record(record, line);
  });
  const RoutingMaximum maximum = routing_maximum(state.results);
  sink.records_done(maximum);
  report.finish(maximum.volume, maximum.time);
  sink.report_done(maximum);
  return maximum;
}

}  // namespace kovril
