#include "platform/terminal/final_screen.h"

namespace kovril {
namespace {

bool blank(const Cell& cell) { return (cell.ch == ' ' || cell.ch == 0 || cell.ch == 255) && cell.bg == 0; }

// Columns up to the last cell that is not blank; 0 for a blank row.
int used_columns(const Console& screen, int row) {
  for (int column = Console::columns; column >= 1; --column)
    if (!blank(screen.at(row, column))) return column;
  return 0;
}

}  // namespace

std::string final_screen_bytes(const Console& screen, Palette palette, const GlyphTable& glyphs) {
  int last_row = 0;
  for (int row = 1; row <= Console::rows; ++row)
    if (used_columns(screen, row) > 0) last_row = row;

  std::string out = "\033[H\033[2J";
  for (int row = 1; row <= last_row; ++row) {
    if (row > 1) out += "\r\n";
    const int used = used_columns(screen, row);
    const Cell* previous = nullptr;
    for (int column = 1; column <= used; ++column) {
      const Cell& cell = screen.at(row, column);
      if (previous == nullptr || cell.fg != previous->fg || cell.bg != previous->bg)
        out += sgr(cell.fg, cell.bg, palette);
      out += glyphs[cell.ch];
      previous = &cell;
    }
    // A line feed on the last line scrolls in the current colours.
    if (used > 0) out += "\033[0m";
  }
  out += "\033[" + std::to_string(screen.cursor_row()) + ';' + std::to_string(screen.cursor_column()) + 'H';
  return out + "\033[0m";
}

}  // namespace kovril
