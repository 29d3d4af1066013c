#pragma once
// The line editor: edits one text field in place on the cursor's row.

#include <cstdint>
#include <string>

#include "ui/context.h"

namespace kovril {

// Edits `text` at `start_column` of the cursor's row, in the current colours,
// `width` characters wide. `text` is replaced by its blank-filled form at
// once; the result is left in ctx.ui.edit_buffer, with nav_outcome 1 after
// ENTER and 0 after ESC (the buffer then holds the text as it was). A text
// longer than `width` raises InvalidArgument (5).
void edit_line(Context& ctx, std::int16_t start_column, std::int16_t start_position, std::int16_t width,
               std::string& text);

}  // namespace kovril
