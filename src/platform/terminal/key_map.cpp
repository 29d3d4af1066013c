#include "platform/terminal/key_map.h"

#include <curses.h>

#include <algorithm>
#include <iterator>

#include "platform/cp437.h"

namespace kovril {
namespace {

struct Scan {
  int code;
  std::uint8_t scan;
};

constexpr Scan scans[] = {
    {KEY_UP, keys::up},           {KEY_DOWN, keys::down},
    {KEY_LEFT, keys::left},       {KEY_RIGHT, keys::right},
    {KEY_HOME, keys::home},       {KEY_END, keys::end},
    {KEY_PPAGE, keys::page_up},   {KEY_NPAGE, keys::page_down},
    {KEY_IC, keys::insert},       {KEY_DC, keys::del},
    // The keypad's corners in application mode (the Linux console).
    {KEY_A1, keys::home},         {KEY_A3, keys::page_up},
    {KEY_C1, keys::end},          {KEY_C3, keys::page_down},
    {KEY_F(11), keys::f11},       {KEY_F(12), keys::f12},
    {KEY_BTAB, 15},  // Shift+Tab
};

constexpr KeySequence sequences[] = {
    {"\033[1~", KEY_HOME}, {"\033[H", KEY_HOME},  {"\033OH", KEY_HOME},  {"\033[7~", KEY_HOME},
    {"\033[4~", KEY_END},  {"\033[F", KEY_END},   {"\033OF", KEY_END},   {"\033[8~", KEY_END},
    {"\033[2~", KEY_IC},   {"\033[3~", KEY_DC},   {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
    {"\033[A", KEY_UP},    {"\033[B", KEY_DOWN},  {"\033[C", KEY_RIGHT}, {"\033[D", KEY_LEFT},
    {"\033OA", KEY_UP},    {"\033OB", KEY_DOWN},  {"\033OC", KEY_RIGHT}, {"\033OD", KEY_LEFT},
    {"\033OM", KEY_ENTER}, {"\033[Z", KEY_BTAB},
    {"\033OP", KEY_F(1)},  {"\033OQ", KEY_F(2)},  {"\033OR", KEY_F(3)},  {"\033OS", KEY_F(4)},
    {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)}, {"\033[14~", KEY_F(4)},
    {"\033[[A", KEY_F(1)}, {"\033[[B", KEY_F(2)}, {"\033[[C", KEY_F(3)}, {"\033[[D", KEY_F(4)},
    {"\033[[E", KEY_F(5)}, {"\033[15~", KEY_F(5)}, {"\033[17~", KEY_F(6)}, {"\033[18~", KEY_F(7)},
    {"\033[19~", KEY_F(8)}, {"\033[20~", KEY_F(9)}, {"\033[21~", KEY_F(10)},
    {"\033[23~", KEY_F(11)}, {"\033[24~", KEY_F(12)},
};

std::optional<Key> map_function_key(int code) {
  if (code == KEY_ENTER) return Key::character(keys::enter);
  if (code == KEY_BACKSPACE) return Key::character(keys::backspace);
  if (code >= KEY_F(1) && code <= KEY_F(10)) return Key::extended(static_cast<std::uint8_t>(keys::f1 + code - KEY_F(1)));
  const auto found = std::find_if(std::begin(scans), std::end(scans), [code](const Scan& s) { return s.code == code; });
  if (found == std::end(scans)) return std::nullopt;
  return Key::extended(found->scan);
}

std::optional<Key> map_character(std::uint32_t code) {
  switch (code) {
    case 0:  // Ctrl+Space: DOS gives it no character code
      return std::nullopt;
    case 10:  // Ctrl+J, and Enter where the terminal still sends a line feed
    case 13:
      return Key::character(keys::enter);
    case 127:  // what most terminals send for BackSpace
      return Key::character(keys::backspace);
    default:
      break;
  }
  const auto byte = unicode_to_cp437(static_cast<char32_t>(code));
  if (!byte) return std::nullopt;
  return Key::character(*byte);
}

}  // namespace

std::optional<Key> map_key(bool function_key, std::uint32_t code) {
  return function_key ? map_function_key(static_cast<int>(code)) : map_character(code);
}

std::span<const KeySequence> extra_key_sequences() { return sequences; }

}  // namespace kovril
