#include "routing/routing.h"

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
  // Each step's lookups land in or next to the intervals of the step before.
  IntervalCursor inflow_at_time(h.time, h.flow, h.count);
  IntervalCursor stage_for_volume(state.stage_storage.storage, state.stage_storage.stage, state.stage_storage.count);
  IntervalCursor outflow_for_stage(state.stage_discharge.stage, state.stage_discharge.discharge,
                                   state.stage_discharge.count);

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
    // Inflow volume over the step from the mean of the two inflows.
    volume = single((double(previous_inflow) + inflow) * dt * seconds_per_minute / 2 + volume);
    const float stage = stage_for_volume(volume);
    float outflow = outflow_for_stage(stage);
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
