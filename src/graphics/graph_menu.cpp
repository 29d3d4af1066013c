#include "graphics/graphs.h"
#include "ui/frame.h"
#include "ui/menu.h"

namespace kovril {

namespace {

const MenuLayout graph_menu{11, 29, graph_names};

// Shows the menu and moves the highlight; true for ENTER, false for ESC.
bool choose(Context& ctx) {
  ctx.shell.screen_id = screen::graph_menu;
  clear_work_area(ctx.console());
  draw_graph_menu_key_bar(ctx.console());
  const Key key = choose_menu_item(ctx, graph_menu, ctx.shell.menu_choice,
                                   [](Key k) { return k.is(keys::enter) || k.is(keys::escape); });
  return key.is(keys::enter);
}

}  // namespace

void run_graph_menu(Context& ctx, const RoutingResults& results) {
  while (choose(ctx)) {
    draw_graph(ctx, results);
    ctx.platform.graphics.set_mode(GraphicsMode::Text);
    draw_frame(ctx.console());
  }
}

}  // namespace kovril
