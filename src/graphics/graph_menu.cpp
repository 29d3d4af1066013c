#include "graphics/graph_menu.h"

#include "graphics/plot.h"
#include "ui/frame.h"
#include "ui/menu.h"

namespace kovril {

namespace {

const MenuLayout graph_menu{11, 29, graph_names};

// Shows the menu and moves the highlight; true for ENTER, false for ESC.
bool choose(Context& ctx) {
  ctx.shell.screen_id = ScreenId::GraphMenu;
  clear_work_area(ctx.console());
  draw_graph_menu_key_bar(ctx.console());
  const Key key = choose_menu_item(ctx, graph_menu, ctx.shell.menu_choice,
                                   [](Key k) { return k.is(keys::enter) || k.is(keys::escape); });
  return key.is(keys::enter);
}

}  // namespace

void draw_graph(Context& ctx, const RoutingResults& results) {
  ctx.arm(ErrorTrap::Graphics);
  const PlotLabels labels{ctx.shell.menu_choice, ctx.inputs.graphics_display,
                          ctx.inputs.job_description, ctx.inputs.max_release_rate_value, ctx.platform.clock.now()};
  draw_plot(ctx.platform.graphics, results, labels);
  ctx.keyboard().read_key();
  ctx.arm(ErrorTrap::General);
}

void run_graph_menu(Context& ctx, const RoutingResults& results) {
  while (choose(ctx)) {
    draw_graph(ctx, results);
    ctx.platform.graphics.set_mode(GraphicsMode::Text);
    draw_frame(ctx.console());
  }
}

}  // namespace kovril
