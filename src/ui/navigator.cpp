#include "ui/navigator.h"

#include <algorithm>

#include "ui/frame.h"

namespace kovril {

NavResult navigate_fields(Console& console, Keyboard& keyboard, std::int16_t row, std::int16_t column,
                          std::int16_t top_row, std::int16_t bottom_row, std::int16_t foreground,
                          std::int16_t background) {
  // Only the bottom is clamped on entry: a form that edited its last field
  // starts one beyond it.
  if (row > bottom_row) row = bottom_row;
  console.color(foreground, background);
  const auto put = [&](char ch) {
    console.locate(row, column);
    console.print(std::string_view(&ch, 1));
  };
  put(glyph::marker);
  for (;;) {
    const Key key = keyboard.read_key();
    if (key.is(keys::enter) || key.is('+')) return {row, NavOutcome::Edit};
    if (key.is(keys::space)) return {row, NavOutcome::Accept};
    if (key.is(keys::escape)) return {row, NavOutcome::Exit};
    if (key.is_scan(keys::up) || key.is_scan(keys::down)) {
      put(' ');
      row = key.is_scan(keys::up) ? std::max<std::int16_t>(row - 1, top_row)
                                  : std::min<std::int16_t>(row + 1, bottom_row);
      put(glyph::marker);
    }
  }
}

}  // namespace kovril
