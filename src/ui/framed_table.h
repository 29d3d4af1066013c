#pragma once
// The result tables that scroll inside the frame: each row redraws the
// frame's sides, which the scrolling moves with the text.

#include <string_view>

#include "platform/console.h"

namespace kovril {

// Character 179 at column 1, `text` from `column`, 179 at column 80, on the
// cursor's line, without a line end.
void show_framed_row(Console& console, int column, std::string_view text);

// An empty framed line, then the framed end line "<label> volume; AT TIME =
// time" with the two numbers in white.
void show_framed_end_lines(Console& console, std::string_view label, float volume, float time);

}  // namespace kovril
