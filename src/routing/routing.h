#pragma once
// Level-pool routing of the inflow hydrograph through the detention basin by
// an explicit volume balance on a 0.01-minute step.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "report/report_file.h"
#include "routing/basin_files.h"

namespace kovril {

// The recorded states of the last run, for the graphs. Records stand at
// 1..count; index 0 holds 0. A run overwrites the records it makes and keeps
// the rest, and the three indices keep their values unless one of the run's
// records qualifies.
struct RoutingResults {
  std::vector<float> time{0.0f};     // min
  std::vector<float> inflow{0.0f};   // cfs
  std::vector<float> stage{0.0f};    // ft
  std::vector<float> outflow{0.0f};  // cfs
  std::vector<float> volume{0.0f};   // cu ft
  int count = 0;
  int max_volume_index = 0;   // the last of equal largest volumes
  int max_inflow_index = 0;   // the first of equal largest inflows
  int max_outflow_index = 0;  // the first of equal largest outflows
};

struct RoutingRecord {
  float time, inflow, stage, outflow, volume;
};

struct RoutingState {
  float time_step = 0.01f;  // min
  Hydrograph hydrograph;
  StageStorageCurve stage_storage;
  StageDischargeCurve stage_discharge;
  RoutingResults results;
};

// The step loop over the tables already read: records every
// `printout_interval` whole minutes into `results` and hands each record to
// `on_record` as it is made.
void route(RoutingState& state, float printout_interval, const std::function<void(const RoutingRecord&)>& on_record);

// The three files a run reads.
struct RoutingFiles {
  std::string hydrograph;
  std::string stage_storage;
  std::string stage_discharge;
};

// The names of the detention basin form, trimmed.
RoutingFiles routing_files(const ProjectInputs& inputs);

// What the run needs and lacks as the form decides it: the name of the
// first missing file name, or an empty text when there is none.
std::string missing_routing_input(const ProjectInputs& inputs);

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
// `state`, routes, and writes the detention hydrograph report into `report`.
RoutingMaximum run_routing(float printout_interval, RoutingState& state, const RoutingFiles& files,
                           const ReportTarget& report, RoutingSink& sink);

}  // namespace kovril
