#pragma once
// The inflow hydrograph form: the inputs of the modified rational method.

#include "ui/context.h"

namespace kovril {

void run_inflow_hydrograph_form(Context& ctx);

}  // namespace kovril
