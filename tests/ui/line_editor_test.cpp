#include "ui/line_editor.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/run_time_error.h"
#include "support/fake_platform.h"
#include "ui/edit_state.h"
#include "ui/form_field.h"

namespace kovril {
namespace {

using namespace test;

Key ch(char c) { return Key::character(static_cast<std::uint8_t>(c)); }

struct Case {
  const char* name;
  std::string text;
  int width;
  EditMode mode;
  std::vector<Key> keys;
  std::string buffer;
  float outcome;
};

// The key sequences of the editor and what each leaves, run both through the
// pure step and through the editor on the cell screen.
std::vector<Case> key_loop_cases() {
  const auto O = EditMode::Overwrite;
  const auto I = EditMode::Insert;
  return {
      {"enter keeps the text blank-filled", "abc", 5, O, {enter}, "abc  ", 1},
      {"esc restores the text", "abc", 5, O, {ch('x'), ch('y'), esc}, "abc  ", 0},
      {"overwrite typing", "abc", 5, O, {ch('X'), ch('Y'), enter}, "XYc  ", 1},
      {"insert typing", "abc", 5, I, {ch('X'), ch('Y'), enter}, "XYabc", 1},
      {"ins toggles to insert", "abc", 5, O, {ins, ch('X'), enter}, "Xabc ", 1},
      {"insert into a full field drops its last character", "abcde", 5, I, {ch('X'), enter}, "Xabcd", 1},
      {"last position is replaced in insert mode too", "abcde", 5, I,
       {right, right, right, right, ch('X'), ch('Y'), enter}, "abcdX", 1},
      {"a character after the last position is ignored", "ab", 2, O, {right, right, ch('Z'), enter}, "ab", 1},
      {"right stops just after the field", "ab", 2, O, {right, right, right, right, left, ch('Z'), enter}, "aZ", 1},
      {"left stops at the first character", "ab", 2, O, {left, left, ch('Z'), enter}, "Zb", 1},
      {"backspace at the first position does nothing", "abc", 5, O, {backspace, enter}, "abc  ", 1},
      {"backspace after the last character", "abcde", 5, O,
       {right, right, right, right, right, backspace, ch('Z'), enter}, "abcdZ", 1},
      {"backspace in the middle", "abcde", 5, O, {right, right, backspace, enter}, "acde ", 1},
      {"backspace then typing lands where the character was", "abcde", 5, O,
       {right, right, backspace, ch('Z'), enter}, "aZde ", 1},
      {"del removes the character at the cursor", "abcde", 5, O, {right, del, enter}, "acde ", 1},
      {"del after the last character does nothing", "abcde", 5, O,
       {right, right, right, right, right, del, enter}, "abcde", 1},
      {"home goes to the first character", "abcde", 5, O, {right, right, right, home, ch('X'), enter}, "Xbcde", 1},
      {"up, down and end neither move nor end", "abc", 5, O, {right, up, down, end, ch('X'), enter}, "aXc  ", 1},
      {"tab and control codes 1-7, 10-12 are ignored", "abc", 5, O,
       {tab, Key::character(1), Key::character(7), Key::character(10), Key::character(12), enter}, "abc  ", 1},
      {"codes 14-26 and 28-31 are typed", "abc", 5, O,
       {Key::character(14), Key::character(26), Key::character(28), Key::character(31), enter},
       "\x0e\x1a\x1c\x1f ", 1},
      {"empty text", "", 3, O, {enter}, "   ", 1},
      {"a wide field", "", 52, O, {ch('a'), enter}, "a" + std::string(51, ' '), 1},
  };
}

TEST(EditStateTest, KeyLoopWithoutAConsole) {
  for (const Case& c : key_loop_cases()) {
    SCOPED_TRACE(c.name);
    const EditField field{26, c.width};
    EditState state = start_editing(field, c.text, 1, c.mode);
    std::size_t used = 0;
    for (Key k : c.keys) {
      ASSERT_EQ(state.outcome, EditState::Outcome::Editing) << "ended before key " << used;
      state = apply(field, state, k).state;
      ++used;
      EXPECT_EQ(state.buffer.size(), static_cast<std::size_t>(c.width));
      EXPECT_TRUE(state.position >= 1 && state.position <= c.width + 1);
    }
    EXPECT_EQ(state.buffer, c.buffer);
    EXPECT_EQ(state.outcome, c.outcome == 1 ? EditState::Outcome::Kept : EditState::Outcome::Cancelled);
  }
}

TEST(EditStateTest, EachKeySaysWhatToDrawAgain) {
  const EditField field{26, 5};
  const EditState start = start_editing(field, "abcde", 1, EditMode::Overwrite);
  struct RedrawCase {
    const char* name;
    EditMode mode;
    Key key;
    bool before;
    std::optional<std::pair<int, char>> character;
    bool after;
  };
  const RedrawCase cases[] = {
      {"a character typed over is written at its column", EditMode::Overwrite, ch('X'), false, {{26, 'X'}}, false},
      {"a character inserted moves the rest: the buffer first", EditMode::Insert, ch('X'), true, {{26, 'X'}}, false},
      {"an arrow writes the character it leaves", EditMode::Overwrite, right, false, {{26, 'a'}}, false},
      {"del writes the character, then the buffer without it", EditMode::Overwrite, del, false, {{26, 'a'}}, true},
      {"tab draws nothing", EditMode::Overwrite, tab, false, std::nullopt, false},
      {"enter draws nothing", EditMode::Overwrite, enter, false, std::nullopt, false},
  };
  for (const RedrawCase& c : cases) {
    EditState s = start;
    s.mode = c.mode;
    const EditRedraw r = apply(field, s, c.key).redraw;
    EXPECT_EQ(r.buffer_before, c.before) << c.name;
    EXPECT_EQ(r.character, c.character) << c.name;
    EXPECT_EQ(r.buffer_after, c.after) << c.name;
  }
}

TEST(LineEditorTest, KeyLoop) {
  for (const Case& c : key_loop_cases()) {
    SCOPED_TRACE(c.name);
    FakePlatform fake;
    for (Key k : c.keys) fake.keyboard.push(k);
    fake.console.color(0, 3);
    fake.console.locate(9, 26);
    std::string text = c.text;
    const EditResult edit =
        edit_line(fake.console, fake.keyboard, c.mode, 26, 1, static_cast<std::int16_t>(c.width), text);
    EXPECT_EQ(edit.text, c.buffer);
    EXPECT_EQ(edit.kept, c.outcome == 1);
    EXPECT_EQ(fake.keyboard.remaining(), 0u);
    EXPECT_EQ(text, c.text + std::string(static_cast<std::size_t>(c.width) - c.text.size(), ' '));
    EXPECT_FALSE(fake.console.cursor_visible());
    if (c.outcome == 1) {
      EXPECT_EQ(text_at(fake.console, 9, 26, c.width), c.buffer);
    }
    EXPECT_TRUE(colours_are(fake.console, 9, 26, c.width, 0, 3));
  }
}

// Records where and how the cursor shows each time a key is waited for.
class CursorProbe final : public Keyboard {
 public:
  CursorProbe(const Console& console, std::vector<Key> keys) : console_(console), keys_(std::move(keys)) {}
  Key read_key() override {
    seen.push_back({console_.cursor_visible(), console_.cursor_shape(), console_.cursor_row(),
                    console_.cursor_column()});
    if (next_ == keys_.size()) throw KeysExhausted();
    return keys_[next_++];
  }
  struct Seen {
    bool visible;
    CursorShape shape;
    int row, column;
  };
  std::vector<Seen> seen;

 private:
  const Console& console_;
  std::vector<Key> keys_;
  std::size_t next_ = 0;
};

TEST(LineEditorTest, CursorShowsTheTypingModeWhileWaiting) {
  Console console;
  CursorProbe probe(console, {ch('a'), ins, ch('b'), right, right, right, ins, enter});
  console.locate(12, 40);
  std::string text = "xyz";
  const EditResult edit = edit_line(console, probe, EditMode::Overwrite, 40, 1, 4, text);
  ASSERT_EQ(probe.seen.size(), 8u);
  const int columns[] = {40, 41, 41, 42, 43, 44, 44, 44};
  const CursorShape shapes[] = {CursorShape::Overwrite, CursorShape::Overwrite, CursorShape::Insert,
                                CursorShape::Insert,    CursorShape::Insert,    CursorShape::Insert,
                                CursorShape::Insert,    CursorShape::Overwrite};
  for (std::size_t i = 0; i < probe.seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(probe.seen[i].visible);
    EXPECT_EQ(probe.seen[i].row, 12);
    EXPECT_EQ(probe.seen[i].column, columns[i]);
    EXPECT_EQ(probe.seen[i].shape, shapes[i]);
  }
  EXPECT_EQ(edit.text, "abyz");
  EXPECT_FALSE(console.cursor_visible());
  EXPECT_EQ(edit.mode, EditMode::Overwrite);
}

TEST(LineEditorTest, TypingModeCarriesOverToTheNextEdit) {
  FakePlatform fake;
  Context ctx(fake.platform);
  fake.press({ins, enter, ch('X'), enter});
  std::string first = "one";
  edit_text(ctx, 40, 5, first);
  EXPECT_EQ(ctx.edit_mode, EditMode::Insert);
  std::string second = "two";
  EXPECT_EQ(edit_text(ctx, 40, 5, second).text, "Xtwo ");
}

TEST(LineEditorTest, TextLongerThanTheWidthIsAnInvalidArgument) {
  FakePlatform fake;
  std::string text = "toolong";
  try {
    edit_line(fake.console, fake.keyboard, EditMode::Overwrite, 40, 1, 5, text);
    FAIL() << "no error raised";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.code(), ErrorCode::InvalidArgument);
  }
}

}  // namespace
}  // namespace kovril
