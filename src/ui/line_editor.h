#pragma once
// The line editor: edits one text field in place on the cursor's row.

#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "ui/edit_state.h"

namespace kovril {

struct EditResult {
  std::string text;  // `width` characters: the edit after ENTER, the text as it was after ESC
  bool kept;         // ENTER (true) or ESC (false)
  EditMode mode;     // the typing mode as Ins left it, for the next edit
};

// Edits `text` at `start_column` of the cursor's row, in the current colours,
// `width` characters wide, typing in `mode` at first. `text` is replaced by
// its blank-filled form at once. A text longer than `width` raises
// InvalidArgument (5).
EditResult edit_line(Console& console, Keyboard& keyboard, EditMode mode, std::int16_t start_column,
                     std::int16_t start_position, std::int16_t width, std::string& text);

}  // namespace kovril
