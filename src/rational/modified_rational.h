#pragma once
// Basin sizing by the modified rational method over every whole-minute storm
// duration from the time of concentration to the curve's last duration.

#include <functional>

#include "drainage/id_curve.h"
#include "ui/context.h"

namespace kovril {

struct RationalInputs {
  float tc = 0;    // time of concentration, min
  float qout = 0;  // maximum release rate, cfs
  float area = 0;  // ac
  float c = 0;     // runoff coefficient
};

struct ModifiedRationalRow {
  float storm_duration = 0;      // t, min
  float average_inflow = 0;      // Qin = C i(t) A, cfs
  float release_rate = 0;        // Qout, cfs
  float required_detention = 0;  // V, cu ft
};

struct ModifiedRationalResult {
  float max_volume = 0;         // cu ft
  float max_volume_time = 0;    // min
  float max_volume_inflow = 0;  // cfs
};

// For t = floor(Tc), floor(Tc) + 1, ... up to the curve's last duration:
// Qin = C x i(t) x A and V = t x Qin x 60 - (t + Tc) x 0.5 x Qout x 60, the
// factor 60 turning minutes into seconds. Each row goes to `on_row` as it is
// made. The maximum is the largest positive V of a row whose inflow exceeds
// the release rate, the earliest of equal volumes.
ModifiedRationalResult compute_modified_rational(const RationalInputs& in, const IdCurve& curve,
                                                 const std::function<void(const ModifiedRationalRow&)>& on_row);

// The run started by the inflow hydrograph form: reads the first curve, shows
// the table of durations, writes the detention computations report and the
// inflow hydrograph file.
void run_modified_rational(Context& ctx, IdCurve& curve);

}  // namespace kovril
