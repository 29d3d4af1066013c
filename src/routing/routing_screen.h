#pragma once
// The result screen of a routing run: the records scrolling under their
// heading, and the maximum volume.

#include "routing/routing.h"
#include "ui/context.h"

namespace kovril {

// Runs the routing of the detention basin form on the screen with its
// report; waits for a key after the table.
void show_routing(Context& ctx, RoutingState& state);

}  // namespace kovril
