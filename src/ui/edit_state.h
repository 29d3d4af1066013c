#pragma once
// The line editor's rules as a pure step: a key applied to the state of an
// edit gives the next state and what changed on the screen, with no console
// in sight. ui/line_editor.cpp draws the changes and waits for the keys.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/keyboard.h"

namespace kovril {

// How a typed character goes into the field.
enum class EditMode : std::int16_t { Insert = 0, Overwrite = 1 };

struct EditField {
  int start_column;  // screen column of the field's first character
  int width;         // characters
};

struct EditState {
  enum class Outcome { Editing, Kept, Cancelled };
  std::string buffer;    // always `width` characters
  std::string original;  // the blank-filled text at the start: what ESC gives back
  int position = 1;      // in the field, 1 .. width + 1 (just after the last character)
  int column = 0;        // the cursor's screen column
  EditMode mode = EditMode::Overwrite;
  Outcome outcome = Outcome::Editing;
};

// What a key changed on the screen, in the order it is drawn: the whole
// buffer, then one character at a column, then the whole buffer again.
struct EditRedraw {
  bool buffer_before = false;
  std::optional<std::pair<int, char>> character;  // column, character
  bool buffer_after = false;
};

struct EditStep {
  EditState state;
  EditRedraw redraw;
};

// `text` (at most `field.width` characters) blank-filled, the cursor at
// `start_position`.
EditState start_editing(const EditField& field, const std::string& text, int start_position, EditMode mode);

// ENTER keeps the edit, ESC cancels it; BackSpace, characters above code 12,
// the arrows, Home, Ins and Del edit; TAB, the other control codes and the
// other extended keys change nothing but the cursor's character.
EditStep apply(const EditField& field, EditState state, Key key);

}  // namespace kovril
