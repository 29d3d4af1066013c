#include "ui/navigator.h"

#include <algorithm>

#include "ui/frame.h"

namespace kovril {

void navigate_fields(Context& ctx, std::int16_t column, std::int16_t top_row, std::int16_t bottom_row,
                     std::int16_t foreground, std::int16_t background) {
  Console& console = ctx.console();
  UiState& ui = ctx.ui;
  // Only the bottom is clamped on entry: a form that edited its last field
  // leaves nav_row one beyond it.
  if (ui.nav_row > bottom_row) ui.nav_row = bottom_row;
  console.color(foreground, background);
  const auto put = [&](char ch) {
    console.locate(ui.nav_row, column);
    console.print(std::string_view(&ch, 1));
  };
  put(glyph::marker);
  for (;;) {
    const Key key = ctx.keyboard().read_key();
    if (key.is(keys::enter) || key.is('+')) {
      ui.nav_outcome = static_cast<float>(NavOutcome::Edit);
      return;
    }
    if (key.is(keys::space)) {
      ui.nav_outcome = static_cast<float>(NavOutcome::Accept);
      return;
    }
    if (key.is(keys::escape)) {
      ui.nav_outcome = static_cast<float>(NavOutcome::Exit);
      return;
    }
    if (key.is_scan(keys::up) || key.is_scan(keys::down)) {
      put(' ');
      ui.nav_row = key.is_scan(keys::up) ? std::max<std::int16_t>(ui.nav_row - 1, top_row)
                                         : std::min<std::int16_t>(ui.nav_row + 1, bottom_row);
      put(glyph::marker);
    }
  }
}

}  // namespace kovril
