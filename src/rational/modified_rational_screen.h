#pragma once
// The result screen of the modified rational method: the table of storm
// durations scrolling under its heading, and the maximum.

#include "ui/context.h"

namespace kovril {

// Runs the modified rational method of the inflow hydrograph form on the
// screen with its report and hydrograph file; waits for a key after the
// table.
void show_modified_rational(Context& ctx);

}  // namespace kovril
