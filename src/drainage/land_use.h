#pragma once
// The totals of a land-use table: its area and its area-weighted runoff
// coefficient, which the time of concentration form then uses.

#include "drainage/drainage_state.h"
#include "project/project_inputs.h"

namespace kovril {

enum class LandUse { Predevelopment, Postdevelopment };

// Totals over every shown row, the entry row included (empty texts count 0),
// summed in singles: C = sum(A c) / sum(A). A table whose areas add up to 0
// divides by zero (11).
AreaTotals compute_totals(const AreaTable& table);

// The table's total area (ac), summed as `compute_totals` sums it.
float total_area(const AreaTable& table);

// The predevelopment totals become `drainage_area` and
// `pre_runoff_coefficient`, the postdevelopment average
// `post_runoff_coefficient`, as number texts.
void store_totals(ProjectInputs& inputs, LandUse land_use, const AreaTotals& totals);

}  // namespace kovril
