#pragma once
// The highlight of the program's two menus: items in light grey, the chosen
// one marked by character 16 and shown white on cyan, moved by Up and Down
// without wrapping.

#include <functional>
#include <span>

#include "ui/context.h"

namespace kovril {

struct MenuLayout {
  int first_row;  // row of item 1
  int column;     // column of the item texts; the marker stands just before
  std::span<const char* const> items;
};

void show_menu_item(Console& console, const MenuLayout& menu, int choice, bool highlighted);

// Draws the items, highlights `choice` and moves it until a character key
// for which `ends` is true arrives; returns that key. Other character keys
// are ignored; any extended key redraws the highlight.
Key choose_menu_item(Context& ctx, const MenuLayout& menu, int& choice, const std::function<bool(Key)>& ends);

}  // namespace kovril
