#include "platform/terminal/key_map.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <string>

namespace kovril {
namespace {

std::string describe(std::optional<Key> key) {
  if (!key) return "nothing";
  return key->is_extended() ? "0+" + std::to_string(key->scan) : std::to_string(key->code);
}

TEST(KeyMap, CursesCodesAsDosKeys) {
  struct Case {
    bool function_key;
    std::uint32_t code;
    std::optional<Key> expected;
  };
  const Case cases[] = {
      {false, 13, Key::character(13)},       {false, 10, Key::character(13)},
      {true, KEY_ENTER, Key::character(13)}, {false, 8, Key::character(8)},
      {false, 127, Key::character(8)},       {true, KEY_BACKSPACE, Key::character(8)},
      {false, 9, Key::character(9)},         {false, 27, Key::character(27)},
      {false, 3, Key::character(3)},         {false, 14, Key::character(14)},
      {false, 31, Key::character(31)},       {false, ' ', Key::character(' ')},
      {false, 'a', Key::character('a')},     {false, '+', Key::character('+')},
      {false, 0x00E9, Key::character(130)},  {false, 0x20AC, std::nullopt},
      {false, 0, std::nullopt},
      {true, KEY_UP, Key::extended(72)},     {true, KEY_DOWN, Key::extended(80)},
      {true, KEY_LEFT, Key::extended(75)},   {true, KEY_RIGHT, Key::extended(77)},
      {true, KEY_HOME, Key::extended(71)},   {true, KEY_END, Key::extended(79)},
      {true, KEY_PPAGE, Key::extended(73)},  {true, KEY_NPAGE, Key::extended(81)},
      {true, KEY_IC, Key::extended(82)},     {true, KEY_DC, Key::extended(83)},
      {true, KEY_A1, Key::extended(71)},     {true, KEY_C3, Key::extended(81)},
      {true, KEY_F(1), Key::extended(59)},   {true, KEY_F(5), Key::extended(63)},
      {true, KEY_F(10), Key::extended(68)},  {true, KEY_F(11), Key::extended(133)},
      {true, KEY_F(12), Key::extended(134)}, {true, KEY_BTAB, Key::extended(15)},
      {true, KEY_F(13), std::nullopt},       {true, KEY_MOUSE, std::nullopt},
      {true, KEY_RESIZE, std::nullopt},      {true, KEY_SLEFT, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(map_key(c.function_key, c.code)), describe(c.expected))
        << (c.function_key ? "key code " : "character ") << c.code;
  }
}

TEST(KeyMap, ExtraSequencesCoverTmuxAndConsoleKeys) {
  struct Case {
    std::string sequence;
    int code;
  };
  const Case cases[] = {
      {"\033[1~", KEY_HOME}, {"\033[4~", KEY_END}, {"\033[H", KEY_HOME}, {"\033OF", KEY_END},
      {"\033[2~", KEY_IC},   {"\033[3~", KEY_DC},  {"\033[A", KEY_UP},   {"\033OD", KEY_LEFT},
  };
  const auto sequences = extra_key_sequences();
  for (const Case& c : cases) {
    const auto found = std::find_if(sequences.begin(), sequences.end(),
                                    [&c](const KeySequence& k) { return k.sequence == c.sequence; });
    ASSERT_NE(found, sequences.end()) << "sequence ESC" << c.sequence.substr(1);
    EXPECT_EQ(found->code, c.code) << "sequence ESC" << c.sequence.substr(1);
  }
}

TEST(KeyMap, EveryExtraSequenceIsAKeyOfTheProgram) {
  for (const KeySequence& k : extra_key_sequences())
    EXPECT_TRUE(map_key(true, static_cast<std::uint32_t>(k.code))) << "sequence ESC" << (k.sequence + 1);
}

}  // namespace
}  // namespace kovril
