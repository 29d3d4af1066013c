#pragma once
// The field navigator: a marker moved between the rows of a form's fields.

#include <cstdint>

#include "platform/console.h"
#include "platform/keyboard.h"

namespace kovril {

// What the user asked for: leave the form, edit the marked field, or accept
// the form.
enum class NavOutcome { Exit = 0, Edit = 1, Accept = 2 };

struct NavResult {
  std::int16_t row;  // where the marker stands
  NavOutcome outcome;
};

// Moves the marker (character 16) in `column` between `top_row` and
// `bottom_row`, starting at `row` (one beyond the bottom is taken as the
// bottom), until ENTER or "+" (Edit), the blank key (Accept) or ESC (Exit).
NavResult navigate_fields(Console& console, Keyboard& keyboard, std::int16_t row, std::int16_t column,
                          std::int16_t top_row, std::int16_t bottom_row, std::int16_t foreground,
                          std::int16_t background);

}  // namespace kovril
