#include "ui/line_editor.h"

#include <algorithm>

#include "platform/run_time_error.h"
#include "ui/edit_state.h"

namespace kovril {

namespace {

CursorShape shape_of(EditMode mode) {
  return mode == EditMode::Insert ? CursorShape::Insert : CursorShape::Overwrite;
}

}  // namespace

void edit_line(Context& ctx, std::int16_t start_column, std::int16_t start_position, std::int16_t width,
               std::string& text) {
  Console& console = ctx.console();
  UiState& ui = ctx.ui;
  if (width < 0 || text.size() > static_cast<std::size_t>(width)) raise_error(ErrorCode::InvalidArgument);

  const int row = console.cursor_row();
  const EditField field{start_column, width};
  EditState state = start_editing(field, text, start_position, ui.edit_mode);
  ui.edit_buffer = state.buffer;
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
    const Key key = ctx.keyboard().read_key();
    console.hide_cursor();

    const EditStep step = apply(field, std::move(state), key);
    state = step.state;
    if (step.redraw.buffer_before) show_buffer();
    if (step.redraw.character) {
      console.locate(row, step.redraw.character->first);
      console.print(std::string_view(&step.redraw.character->second, 1));
    }
    if (step.redraw.buffer_after) show_buffer();
    ui.edit_mode = state.mode;
    ui.edit_buffer = state.buffer;
    if (state.outcome != EditState::Outcome::Editing) {
      ui.nav_outcome = state.outcome == EditState::Outcome::Kept ? 1 : 0;
      return;
    }
  }
}

}  // namespace kovril
