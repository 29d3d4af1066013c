#include "ui/edit_state.h"

#include <algorithm>

namespace kovril {

EditState start_editing(const EditField& field, const std::string& text, int start_position, EditMode mode) {
  EditState s;
  s.buffer = text + std::string(static_cast<std::size_t>(field.width) - text.size(), ' ');
  s.original = s.buffer;
  s.position = start_position;
  s.column = field.start_column + start_position - 1;
  s.mode = mode;
  return s;
}

EditStep apply(const EditField& field, EditState s, Key key) {
  EditRedraw redraw;
  const int width = field.width;
  if (key.is(keys::enter)) {
    s.outcome = EditState::Outcome::Kept;
    return {s, redraw};
  }
  if (key.is(keys::escape)) {
    s.buffer = s.original;
    s.outcome = EditState::Outcome::Cancelled;
    return {s, redraw};
  }
  // The key as the cursor movement below sees it; characters and BackSpace
  // hand on a Right or Left arrow.
  std::optional<std::uint8_t> scan;
  if (key.is(keys::backspace)) {
    if (s.position > 1) {
      s.buffer.erase(static_cast<std::size_t>(s.position - 2), 1);
      s.buffer.push_back(' ');
      redraw.buffer_before = true;
      scan = keys::left;
    } else {
      scan = 0;  // no function at the first position
    }
  } else if (!key.is_extended() && key.code > 12) {
    if (s.position <= width) {
      const auto at = static_cast<std::size_t>(s.position - 1);
      if (s.mode == EditMode::Overwrite || s.position == width) {
        s.buffer[at] = static_cast<char>(key.code);
      } else {
        s.buffer.insert(at, 1, static_cast<char>(key.code));
        s.buffer.pop_back();
        redraw.buffer_before = true;
      }
      scan = keys::right;
    }
  } else if (key.is_extended()) {
    scan = key.scan;
  }
  // TAB and the control codes 1 to 12 fall through as no key.
  if (!scan) return {s, redraw};

  // The character under the cursor is written again before it moves: it
  // shows a character just typed.
  if (s.position <= width) redraw.character = {{s.column, s.buffer[static_cast<std::size_t>(s.position - 1)]}};
  switch (*scan) {
    case keys::right:
      s.column = std::min(s.column + 1, field.start_column + width);
      break;
    case keys::left:
      s.column = std::max(s.column - 1, field.start_column);
      break;
    case keys::insert:
      s.mode = s.mode == EditMode::Insert ? EditMode::Overwrite : EditMode::Insert;
      break;
    case keys::del:
      if (s.position <= width) {
        s.buffer.erase(static_cast<std::size_t>(s.position - 1), 1);
        s.buffer.push_back(' ');
        redraw.buffer_after = true;
      }
      break;
    case keys::home:
      s.column = field.start_column;
      break;
    default:
      break;
  }
  s.position = std::min(s.column - field.start_column + 1, width + 1);
  return {s, redraw};
}

}  // namespace kovril
