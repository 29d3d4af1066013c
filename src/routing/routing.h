#pragma once
// Level-pool routing of the inflow hydrograph through the detention basin by
// an explicit volume balance on a 0.01-minute step.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "report/report_file.h"
#include "routing/basin_files.h"

namespace kovril {

struct RoutingRecord {
  float time = 0;     // min
  float inflow = 0;   // cfs
  float stage = 0;    // ft
  float outflow = 0;  // cfs
  float volume = 0;   // cu ft
};

// The recorded states of the runs, for the graphs. The last run's records
// are records[0, count). A run overwrites the records it makes and keeps the
// rest: `records` keeps the longest length any run gave it, and the records
// past `count` are the stale tail of an earlier, longer run, which the plots
// still read (see `at`). The three indices (into `records`) keep their
// values unless one of the run's records qualifies; none before any has.
struct RoutingResults {
  std::vector<RoutingRecord> records;
  std::size_t count = 0;
  std::optional<std::size_t> max_volume_index;   // the last of equal largest volumes
  std::optional<std::size_t> max_inflow_index;   // the first of equal largest inflows
  std::optional<std::size_t> max_outflow_index;  // the first of equal largest outflows

  // The last run's records.
  std::span<const RoutingRecord> current() const { return std::span(records).first(count); }
  // Record `index`, stale or current; a record no run made (or no index)
  // reads as all 0.
  RoutingRecord at(std::optional<std::size_t> index) const {
    return index && *index < records.size() ? records[*index] : RoutingRecord{};
  }
};

// The routing step, min: 0.01 rounded to single precision, a shade below it.
inline constexpr float time_step = 0.01f;

// Whether a step moves the clock on from `t`: single(t + step) rounds back
// to t once half the spacing of singles around t exceeds the step.
bool routing_clock_advances(float t);

// The farthest from 0 the clock advances, min: 2^18, where the spacing of
// singles becomes 1/32 min, more than twice the step.
inline constexpr float longest_routed_time = 262144;

// Refuses, before any step, a hydrograph whose times the clock cannot
// follow (a run-time error 6 that names the hydrograph's first or last time
// and the longest the routing follows), for a run would never end there.
void check_routing_clock(const Hydrograph& hydrograph);

// A largest value of a run and the clock of the step it was reached on,
// the first of equal ones.
struct StepPeak {
  float value = 0;
  float time = 0;  // min
  // Whether `v` is the new largest.
  bool take(float v, float t) {
    if (!(v > value)) return false;
    value = v, time = t;
    return true;
  }
};

// What every step of the last run saw, beyond its records (which stand at
// whole minutes only): the volumes in and out, summed in double from the
// same terms as the stored volume, and the peaks at the steps they occurred.
struct StepTotals {
  int steps = 0;
  double inflow_volume = 0;   // cu ft, the mean inflow of each step over the step
  double outflow_volume = 0;  // cu ft
  float final_volume = 0;     // cu ft, after the last step
  float final_time = 0;       // min, the clock of the last step
  float final_inflow = 0;     // cfs, the inflow of the last step
  StepPeak outflow;           // cfs
  StepPeak stage;             // ft, from the first step's stage up
  StepPeak volume;            // cu ft
  // Whether the volume has stayed below 1 % of the peak so far since some
  // step after the peak, and the clock of that step: the pond drawn down
  // while the inflow's tail still runs. A step at or above 1 % clears it.
  bool drawn_down = false;
  float drawn_down_time = 0;  // min
};

struct RoutingState {
  Hydrograph hydrograph;
  StageStorageCurve stage_storage;
  StageDischargeCurve stage_discharge;
  RoutingResults results;
  StepTotals totals;
};

// The step loop over the tables already read: records every
// `printout_interval` whole minutes into `results` and hands each record to
// `on_record` as it is made.
void route(RoutingState& state, float printout_interval, const std::function<void(const RoutingRecord&)>& on_record);

// The basin after the inflow has ended: from the state the last run left
// (its `totals`), steps go on with no inflow, the first from the mean of the
// last inflow and 0, until the stored volume falls below 1 % of the run's
// peak volume or `limit` minutes have passed since the inflow ended. A
// record every `printout_interval` minutes of the drain-down goes to
// `on_record`. The result: the clock at which the volume fell below 1 % of
// the peak for good, or nothing when it did not within the limit: where the
// inflow's tail let it fall below 1 % before the inflow ended and it stayed
// there, the clock of that step; a tail that holds the volume at or above
// 1 % holds the pond full until the drain-down empties it. The drain-down
// also ends where the clock stops advancing (`longest_routed_time`).
struct DrainDown {
  bool drained = false;
  bool clock_ended = false;  // ended by the clock, before the limit
  float time = 0;          // min, when the volume fell below 1 % of the peak
  float volume_left = 0;   // cu ft, at the end of the drain-down
  StepPeak volume;         // cu ft, the peak over the run and the drain-down
};
DrainDown drain_down(const RoutingState& state, float printout_interval, float limit,
                     const std::function<void(const RoutingRecord&)>& on_record);

// The three files a run reads.
struct RoutingFiles {
  std::string hydrograph;
  std::string stage_storage;
  std::string stage_discharge;
};

// The names of the detention basin form, trimmed.
RoutingFiles routing_files(const ProjectInputs& inputs);

// Tables a run's checks have read already, each with the file it was read
// from (an empty name: none), so that a run reads each file once and routes
// the tables that were checked.
struct TablesRead {
  std::string hydrograph_file;
  Hydrograph hydrograph;
  std::string stage_storage_file;
  StageStorageCurve stage_storage;
  std::string stage_discharge_file;
  StageDischargeCurve stage_discharge;
};


// The record named by `max_volume_index`: what the end lines report.
struct RoutingMaximum {
  float volume = 0;  // cu ft
  float time = 0;    // min
};
RoutingMaximum routing_maximum(const RoutingResults& results);

// What a run hands on as it goes, in this order: each file about to be
// opened and then read, the report begun, each record with its table line
// (after the report has it), the maximum once the records are done and once
// the report is finished.
class RoutingSink {
 public:
  virtual ~RoutingSink() = default;
  virtual void opening_file(const std::string& /*name*/) {}
  virtual void file_read() {}
  virtual void report_begun() {}
  virtual void record(const RoutingRecord& /*record*/, std::string_view /*table_line*/) {}
  virtual void records_done(const RoutingMaximum& /*maximum*/) {}
  virtual void report_done(const RoutingMaximum& /*maximum*/) {}
};

// The whole run of the detention basin form: reads the three files into
// `state` (a file `read` holds already is taken from there), routes, and
// writes the detention hydrograph report into `report`.
RoutingMaximum run_routing(float printout_interval, RoutingState& state, const RoutingFiles& files,
                           const ReportTarget& report, RoutingSink& sink, const TablesRead& read = {});

}  // namespace kovril
