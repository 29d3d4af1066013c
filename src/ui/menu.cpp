#include "ui/menu.h"

#include <algorithm>
#include <string>

#include "ui/frame.h"

namespace kovril {

void show_menu_item(Console& console, const MenuLayout& menu, int choice, bool highlighted) {
  const int count = static_cast<int>(menu.items.size());
  const int item = std::clamp(choice, 1, count);
  const int row = menu.first_row - 1 + item;
  const char* text = menu.items[static_cast<std::size_t>(item - 1)];
  if (highlighted) {
    write_at(console, row, menu.column - 1, std::string(1, glyph::marker), colour::white, colour::black);
    write_at(console, row, menu.column, text, colour::white, colour::cyan);
  } else {
    write_at(console, row, menu.column - 1, " ", colour::light_grey, colour::black);
    write_at(console, row, menu.column, text, colour::light_grey, colour::black);
  }
}

Key choose_menu_item(Context& ctx, const MenuLayout& menu, int& choice, const std::function<bool(Key)>& ends) {
  Console& console = ctx.console();
  const auto last = static_cast<int>(menu.items.size());
  for (int item = 1; item <= last; ++item) show_menu_item(console, menu, item, false);
  show_menu_item(console, menu, choice, true);
  for (;;) {
    const Key key = ctx.keyboard().read_key();
    if (!key.is_extended()) {
      if (ends(key)) return key;
      continue;
    }
    show_menu_item(console, menu, choice, false);
    if (key.is_scan(keys::up)) choice = std::max(choice - 1, 1);
    if (key.is_scan(keys::down)) choice = std::min(choice + 1, last);
    show_menu_item(console, menu, choice, true);
  }
}

}  // namespace kovril
