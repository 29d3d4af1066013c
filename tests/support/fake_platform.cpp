#include "support/fake_platform.h"

#include <algorithm>
#include <cstdio>

#include "platform/cp437.h"

namespace kovril::test {

std::string right_aligned(std::string_view text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + std::string(text);
}

std::string padded(std::string text, std::size_t width) {
  text.resize(std::max(width, text.size()), ' ');
  return text;
}

std::string text_at(const Console& console, int row, int column, int length) {
  return console.row_text(row).substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(length));
}

std::string dump(const Console& console) {
  static const GlyphTable glyphs = utf8_glyphs();
  std::string out;
  for (int row = 1; row <= Console::rows; ++row) {
    char number[8];
    std::snprintf(number, sizeof number, "%2d|", row);
    out += number;
    for (char c : console.row_text(row)) out += glyphs[static_cast<std::uint8_t>(c)];
    out += "|\n";
  }
  return out;
}

bool colours_are(const Console& console, int row, int column, int length, int fg, int bg) {
  for (int c = column; c < column + length; ++c) {
    const Cell& cell = console.at(row, c);
    if (cell.fg != fg || cell.bg != bg) return false;
  }
  return true;
}

bool same_row(const Console& a, const Console& b, int row) {
  for (int column = 1; column <= Console::columns; ++column)
    if (!(a.at(row, column) == b.at(row, column))) return false;
  return true;
}

bool same_cells(const Console& a, const Console& b) {
  for (int row = 1; row <= Console::rows; ++row)
    if (!same_row(a, b, row)) return false;
  return true;
}

}  // namespace kovril::test
