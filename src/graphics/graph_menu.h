#pragma once
// The graph menu and the four plots of the last routing run on the screen.

#include "routing/routing.h"
#include "ui/context.h"

namespace kovril {

// Sets ScreenId 4 and runs the menu of the four graphs until ESC; ENTER
// plots the highlighted graph, and after its key the menu comes back in
// text mode with the same graph highlighted. `menu_choice` is the graph.
void run_graph_menu(Context& ctx, const RoutingResults& results);

// Plots graph `menu_choice` (1..4) under the Graphics error trap, waits for
// a key, arms the General trap again and returns in graphics mode.
void draw_graph(Context& ctx, const RoutingResults& results);

}  // namespace kovril
