#pragma once
// The result screen of the flow computation: the flow table, one row per
// curve, and the two times of concentration.

#include "drainage/drainage_state.h"
#include "ui/context.h"

namespace kovril {

// Runs the computation of the time of concentration form on the screen with
// its report, waits for a key, and arms the General trap again.
void show_flows(Context& ctx, DrainageState& drainage);

}  // namespace kovril
