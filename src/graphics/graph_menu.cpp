#include <algorithm>
#include <string>

#include "graphics/graphs.h"
#include "ui/frame.h"

namespace kovril {

namespace {

constexpr int first_item_row = 11;
constexpr int item_column = 29;
constexpr float last_graph = 4;

void show_item(Console& console, float choice, bool highlighted) {
  const int item = std::clamp(static_cast<int>(choice), 1, static_cast<int>(last_graph));
  const int row = first_item_row - 1 + item;
  const char* text = graph_names[static_cast<std::size_t>(item - 1)];
  if (highlighted) {
    write_at(console, row, item_column - 1, std::string(1, glyph::marker), colour::white, colour::black);
    write_at(console, row, item_column, text, colour::white, colour::cyan);
  } else {
    write_at(console, row, item_column - 1, " ", colour::light_grey, colour::black);
    write_at(console, row, item_column, text, colour::light_grey, colour::black);
  }
}

// Shows the menu and moves the highlight; true for ENTER, false for ESC.
bool choose(Context& ctx) {
  Console& console = ctx.console();
  float& choice = ctx.shell.menu_choice;
  ctx.shell.screen_id = screen::graph_menu;
  clear_work_area(console);
  draw_graph_menu_key_bar(console);
  for (float item = 1; item <= last_graph; ++item) show_item(console, item, false);
  show_item(console, choice, true);
  for (;;) {
    const Key key = ctx.keyboard().read_key();
    if (key.is(keys::enter)) return true;
    if (key.is(keys::escape)) return false;
    if (!key.is_extended()) continue;
    show_item(console, choice, false);
    if (key.is_scan(keys::up)) choice = std::max<float>(choice - 1, 1);
    if (key.is_scan(keys::down)) choice = std::min<float>(choice + 1, last_graph);
    show_item(console, choice, true);
  }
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
