#pragma once
// The screen frame, the key bars, the "Press any key" bar and the message box.

#include "ui/context.h"

namespace kovril {

// Code page 437 characters the screens draw with.
namespace glyph {
inline constexpr char marker = '\x10';  // right-pointing triangle
inline constexpr char up_arrow = '\x18';
inline constexpr char down_arrow = '\x19';
inline constexpr char vertical = '\xB3';
inline constexpr char top_right = '\xBF';
inline constexpr char bottom_left = '\xC0';
inline constexpr char horizontal = '\xC4';
inline constexpr char bottom_right = '\xD9';
inline constexpr char top_left = '\xDA';
inline constexpr char square = '\xFE';  // separator
}  // namespace glyph

// Writes `text` at (row, column) in the given colours.
void write_at(Console& console, int row, int column, std::string_view text, int fg, int bg);

void draw_frame(Console& console);
void clear_work_area(Console& console);
// Also arms the General error trap: every input form runs under it at least.
void draw_form_key_bar(Context& ctx);
void draw_menu_key_bar(Console& console);
void draw_graph_menu_key_bar(Console& console);

// Row 25 as the prompt bar; waits for any key and drops it.
void press_any_key(Console& console, Keyboard& keyboard);

// Row 25 while a computation runs, blinking black on brown, shown at once.
void show_processing_line(Context& ctx);

// The framed box at the bottom of the work area, from `top_row` to `bottom_row`.
void draw_message_box(Console& console, int top_row, int bottom_row, int fg, int bg);

}  // namespace kovril
