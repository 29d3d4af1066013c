#pragma once
// Level-pool routing of the inflow hydrograph through the detention basin by
// an explicit volume balance on a 0.01-minute step.

#include <functional>
#include <vector>

#include "routing/basin_files.h"
#include "ui/context.h"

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

// The run started by the detention basin form: reads the three files, shows
// the routing table, writes the detention hydrograph report.
void run_routing(Context& ctx, RoutingState& state);

}  // namespace kovril
