#include "platform/console.h"

#include <algorithm>
#include <cstddef>

#include "platform/run_time_error.h"

namespace kovril {

Console::Console() {
  for (std::size_t r = 0; r < stored_at_.size(); ++r) stored_at_[r] = static_cast<std::uint8_t>(r);
  clear();
}

void Console::locate(int row, int column) {
  if (row < 1 || row > rows || column < 1 || column > columns) raise_error(ErrorCode::InvalidArgument);
  cursor_row_ = row;
  cursor_column_ = column;
  ++version_;
}

void Console::color(int foreground, int background) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15)
    raise_error(ErrorCode::InvalidArgument);
  fg_ = static_cast<std::uint8_t>(foreground);
  // Backgrounds 8..15 show as their dark twins, as on a blinking-enabled adapter.
  bg_ = static_cast<std::uint8_t>(background & 7);
}

void Console::color(int foreground) { color(foreground, bg_); }

Cell Console::blank() const { return Cell{' ', fg_, bg_}; }

// A row of one cell: the first set, then the cells set so far copied on,
// doubling (seven copies for 80 cells, where a loop stores each cell's
// three bytes in turn; the routing table blanks a row with each line).
void Console::fill(Row& row, Cell cell) {
  row[0] = cell;
  for (std::size_t set = 1; set < row.size(); set *= 2)
    std::copy_n(row.begin(), std::min(set, row.size() - set), row.begin() + static_cast<std::ptrdiff_t>(set));
}

void Console::scroll_up() {
  const auto top = stored_at_.begin() + (scroll_top_ - 1);
  const auto bottom = stored_at_.begin() + scroll_bottom_;  // one past the region
  std::rotate(top, top + 1, bottom);
  fill(row_cells(scroll_bottom_), blank());
}

void Console::line_end() {
  if (cursor_row_ == scroll_bottom_) {
    scroll_up();
  } else if (cursor_row_ < rows) {
    ++cursor_row_;
  }
  cursor_column_ = 1;
  ++version_;
}

// As put for each character, a row's worth at a time.
void Console::print(std::string_view text) {
  while (!text.empty()) {
    if (cursor_column_ > columns) line_end();
    const std::size_t room = static_cast<std::size_t>(columns - cursor_column_ + 1);
    const std::size_t n = std::min(room, text.size());
    Cell* cell = &row_cells(cursor_row_)[static_cast<std::size_t>(cursor_column_ - 1)];
    for (std::size_t i = 0; i < n; ++i) cell[i] = Cell{static_cast<std::uint8_t>(text[i]), fg_, bg_};
    cursor_column_ += static_cast<int>(n);
    text.remove_prefix(n);
  }
  ++version_;
}

void Console::clear() {
  for (Row& row : cells_) fill(row, blank());
  cursor_row_ = scroll_top_;
  cursor_column_ = 1;
  ++version_;
}

void Console::set_scroll_region(int top, int bottom) {
  if (top < 1 || bottom > rows || top > bottom) raise_error(ErrorCode::InvalidArgument);
  scroll_top_ = top;
  scroll_bottom_ = bottom;
  cursor_row_ = top;
  cursor_column_ = 1;
  ++version_;
}

void Console::show_cursor(CursorShape shape) {
  cursor_visible_ = true;
  cursor_shape_ = shape;
  ++version_;
}

void Console::hide_cursor() {
  cursor_visible_ = false;
  ++version_;
}

const Cell& Console::at(int row, int column) const {
  return checked_row_cells(row).at(static_cast<std::size_t>(column - 1));
}

std::string Console::row_text(int row) const {
  std::string text;
  text.reserve(columns);
  for (const Cell& cell : checked_row_cells(row)) text.push_back(static_cast<char>(cell.ch));
  return text;
}

std::string repeat(std::uint8_t ch, int count) {
  return std::string(static_cast<std::size_t>(std::max(count, 0)), static_cast<char>(ch));
}

}  // namespace kovril
