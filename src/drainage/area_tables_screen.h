#pragma once
// The predevelopment and postdevelopment land-use tables.

#include "drainage/drainage_state.h"
#include "drainage/land_use.h"
#include "ui/context.h"

namespace kovril {

// The first input screen: the predevelopment table, then the postdevelopment
// table, each under the form key bar.
void run_runoff_coefficient_screen(Context& ctx, DrainageState& drainage);

// Shows one table and runs its key loop; Accept computes the table's totals
// and stores them into the project.
void edit_area_table(Context& ctx, AreaTable& table, AreaTotals& totals, LandUse land_use);

}  // namespace kovril
