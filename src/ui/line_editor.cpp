#include "ui/line_editor.h"

#include <algorithm>
#include <optional>

#include "platform/run_time_error.h"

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
  if (width < 0 || text.size() > static_cast<std::size_t>(width)) raise(ErrorCode::InvalidArgument);

  const int row = console.cursor_row();
  const int last_column = start_column + width;  // just after the field
  int position = start_position;                 // 1 .. width + 1
  int column = start_column + start_position - 1;
  std::string& buffer = ui.edit_buffer;
  buffer = text + std::string(static_cast<std::size_t>(width) - text.size(), ' ');

  const auto show_buffer = [&] {
    console.locate(row, start_column);
    console.print(buffer);
  };
  show_buffer();
  text = buffer;

  std::optional<Key> last;
  for (;;) {
    if (last) {
      const Key key = *last;
      last.reset();
      if (key.is(keys::enter)) {
        ui.nav_outcome = 1;
        return;
      }
      if (key.is(keys::escape)) {
        buffer = text;
        ui.nav_outcome = 0;
        return;
      }
      // The key as the cursor movement below sees it; characters and
      // BackSpace hand on a Right or Left arrow.
      std::optional<std::uint8_t> scan;
      if (key.is(keys::backspace)) {
        if (position > 1) {
          buffer.erase(static_cast<std::size_t>(position - 2), 1);
          buffer.push_back(' ');
          show_buffer();
          scan = keys::left;
        } else {
          scan = 0;  // no function at the first position
        }
      } else if (!key.is_extended() && key.code > 12) {
        if (position <= width) {
          const auto at = static_cast<std::size_t>(position - 1);
          if (ui.edit_mode == EditMode::Overwrite || position == width) {
            buffer[at] = static_cast<char>(key.code);
          } else {
            buffer.insert(at, 1, static_cast<char>(key.code));
            buffer.pop_back();
            show_buffer();
          }
          scan = keys::right;
        }
      } else if (key.is_extended()) {
        scan = key.scan;
      }
      // TAB and the control codes 1 to 12 fall through as no key.

      if (scan) {
        console.locate(row, column);
        if (position <= width) console.print(std::string_view(&buffer[static_cast<std::size_t>(position - 1)], 1));
        switch (*scan) {
          case keys::right:
            column = std::min(column + 1, last_column);
            break;
          case keys::left:
            column = std::max(column - 1, static_cast<int>(start_column));
            break;
          case keys::insert:
            ui.edit_mode = ui.edit_mode == EditMode::Insert ? EditMode::Overwrite : EditMode::Insert;
            break;
          case keys::del:
            if (position <= width) {
              buffer.erase(static_cast<std::size_t>(position - 1), 1);
              buffer.push_back(' ');
              show_buffer();
            }
            break;
          case keys::home:
            column = start_column;
            break;
          default:
            break;
        }
        position = std::min(column - start_column + 1, width + 1);
      }
    }
    // Wait for the next key with the cursor showing the typing mode.
    console.locate(row, std::min(column, Console::columns));
    console.show_cursor(shape_of(ui.edit_mode));
    last = ctx.keyboard().read_key();
    console.hide_cursor();
  }
}

}  // namespace kovril
