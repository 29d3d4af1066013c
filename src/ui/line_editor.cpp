#include "ui/line_editor.h"

#include <algorithm>

#include "platform/run_time_error.h"

namespace kovril {

namespace {

CursorShape shape_of(EditMode mode) {
  return mode == EditMode::Insert ? CursorShape::Insert : CursorShape::Overwrite;
}

}  // namespace

EditResult edit_line(Console& console, Keyboard& keyboard, EditMode mode, std::int16_t start_column,
                     std::int16_t start_position, std::int16_t width, std::string& text) {
  if (width < 0 || text.size() > static_cast<std::size_t>(width)) raise_error(ErrorCode::InvalidArgument);

  const int row = console.cursor_row();
  const EditField field{start_column, width};
  EditState state = start_editing(field, text, start_position, mode);
  const auto show_buffer = [&] {
    console.locate(row, start_column);
    console.print(state.buffer);
  };
  show_buffer();
  text = state.buffer;

  for (;;) {
    // Wait for the next key with the cursor showing the typing mode.
    console.locate(row, std::min(state.column, Console::columns));
    console.show_cursor(shape_of(state.mode));
    const Key key = keyboard.read_key();
    console.hide_cursor();

    const EditStep step = apply(field, std::move(state), key);
    state = step.state;
    if (step.redraw.buffer_before) show_buffer();
    if (step.redraw.character) {
      console.locate(row, step.redraw.character->first);
      console.print(std::string_view(&step.redraw.character->second, 1));
    }
    if (step.redraw.buffer_after) show_buffer();
    if (state.outcome != EditState::Outcome::Editing)
      return {std::move(state.buffer), state.outcome == EditState::Outcome::Kept, state.mode};
  }
}

}  // namespace kovril
