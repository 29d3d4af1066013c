#pragma once
// The 80 x 25 text console: every drawing goes into this cell buffer; the
// terminal (or a test) reads it back. Rows and columns count from 1.
//
// Texts are code page 437 bytes. Colours are the DOS text colour numbers:
// foreground 0..15, plus 16 for blinking (16..31); background 0..7.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kovril {

// The colour numbers of the text console and of the graphics screen's EGA
// palette.
namespace colour {
inline constexpr int black = 0;
inline constexpr int cyan = 3;
inline constexpr int red = 4;
inline constexpr int brown = 6;
inline constexpr int light_grey = 7;
inline constexpr int dark_grey = 8;
inline constexpr int light_blue = 9;
inline constexpr int light_cyan = 11;
inline constexpr int light_magenta = 13;
inline constexpr int yellow = 14;
inline constexpr int white = 15;
inline constexpr int black_blinking = 16;
}  // namespace colour

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool operator==(const Cell&) const = default;
};

// Insert covers the lower half of the cell, Overwrite its bottom scan line.
enum class CursorShape { Insert, Overwrite };

class Console {
 public:
  static constexpr int rows = 25;
  static constexpr int columns = 80;

  Console();

  // Cursor placement and colours for what is written next.
  void locate(int row, int column);
  void color(int foreground, int background);
  void color(int foreground);

  // Writes at the cursor and moves it on. A character written when the
  // cursor stands beyond column 80 first goes to the start of the next line.
  void print(std::string_view text);
  // Ends the line: the cursor goes to column 1 of the next row; on the last
  // row of the scrolling region the region scrolls up by one line instead.
  void line_end();
  void print_line(std::string_view text) {
    print(text);
    line_end();
  }

  // Clears the whole screen in the current colours; the cursor goes to the
  // top of the scrolling region.
  void clear();

  // Confines scrolling to rows top..bottom and puts the cursor at (top, 1).
  void set_scroll_region(int top, int bottom);
  void reset_scroll_region() { set_scroll_region(1, rows); }

  void show_cursor(CursorShape shape);
  void hide_cursor();

  // Reading the screen back.
  const Cell& at(int row, int column) const;
  std::string row_text(int row) const;  // the 80 characters of a row
  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_ > columns ? columns : cursor_column_; }
  bool cursor_visible() const { return cursor_visible_; }
  CursorShape cursor_shape() const { return cursor_shape_; }
  int scroll_top() const { return scroll_top_; }
  int scroll_bottom() const { return scroll_bottom_; }
  int foreground() const { return fg_; }
  int background() const { return bg_; }

  // Counts every change, so a renderer can skip a repaint when nothing moved.
  std::uint64_t version() const { return version_; }

 private:
  using Row = std::array<Cell, columns>;
  void scroll_up();
  Cell blank() const;
  static void fill(Row& row, Cell cell);
  Row& row_cells(int row) { return cells_[stored_at_[static_cast<std::size_t>(row - 1)]]; }
  const Row& checked_row_cells(int row) const { return cells_[stored_at_.at(static_cast<std::size_t>(row - 1))]; }

  std::array<Row, rows> cells_{};
  // Where each screen row's cells are kept: a scroll moves these indices
  // round, not the rows' cells (the routing table scrolls once a line).
  std::array<std::uint8_t, rows> stored_at_{};
  int cursor_row_ = 1;
  int cursor_column_ = 1;  // columns + 1 after writing the last column
  int scroll_top_ = 1;
  int scroll_bottom_ = rows;
  std::uint8_t fg_ = 7;
  std::uint8_t bg_ = 0;
  bool cursor_visible_ = false;
  CursorShape cursor_shape_ = CursorShape::Overwrite;
  std::uint64_t version_ = 0;
};

// A run of one code page 437 character, for line drawing.
std::string repeat(std::uint8_t ch, int count);

}  // namespace kovril
