#pragma once
// The detention basin form: the files and options of a routing run.

#include "routing/routing.h"
#include "ui/context.h"

namespace kovril {

void run_detention_basin_form(Context& ctx, RoutingState& routing);

}  // namespace kovril
