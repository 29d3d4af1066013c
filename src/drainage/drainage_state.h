#pragma once
// What the drainage screens keep between their runs.

#include "drainage/id_curve.h"
#include "project/steps.h"

namespace kovril {

// The result of a land-use table's last Accept since start-up.
struct AreaTotals {
  float total_area = 0;           // ac
  float average_coefficient = 0;  // area-weighted c
};

// The numbers of the time of concentration form, taken on Accept.
struct FlowInputs {
  float area_ac = 0;
  float overland_length_ft = 0;
  float overland_slope_pct = 0;
  float channel_length_ft = 0;
  float channel_slope = 0;  // ft/ft
  float channel_width_ft = 0;
  float channel_depth_ft = 0;
  float manning_n = 0;
  float c_existing = 0;
  float c_developed = 0;
};

struct FlowResults {
  float overland_time_existing = 0;   // min
  float overland_time_developed = 0;  // min
  float channel_velocity = 0;         // ft/s
  float travel_time = 0;              // min
  float tc_existing = 0;              // min, at least 5
  float tc_developed = 0;             // min, at least 5
};

struct CurveFlow {
  std::string description;
  float intensity_existing = 0;   // in/hr
  float intensity_developed = 0;  // in/hr
  float runoff_existing = 0;      // cfs
  float runoff_developed = 0;     // cfs
};

struct DrainageState {
  AreaTotals pre_totals;
  AreaTotals post_totals;
  FlowInputs flow_inputs;
  FlowResults flow_results;
  FlowHandOff hand_off;  // of the last computation, as far as it came
};

}  // namespace kovril
