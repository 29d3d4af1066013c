#pragma once
// Keys as DOS reports them: a character code, or code 0 followed by a scan code.

#include <cstdint>

namespace kovril {

struct Key {
  std::uint8_t code = 0;  // 0 for an extended (two-code) key
  std::uint8_t scan = 0;  // scan code of an extended key, 0 otherwise

  static constexpr Key character(std::uint8_t c) { return Key{c, 0}; }
  static constexpr Key extended(std::uint8_t s) { return Key{0, s}; }
  constexpr bool is_extended() const { return code == 0; }
  constexpr bool is(std::uint8_t c) const { return code == c && c != 0; }
  constexpr bool is_scan(std::uint8_t s) const { return code == 0 && scan == s; }
  constexpr bool operator==(const Key&) const = default;
};

namespace keys {
inline constexpr std::uint8_t backspace = 8;
inline constexpr std::uint8_t tab = 9;
inline constexpr std::uint8_t enter = 13;
inline constexpr std::uint8_t escape = 27;
inline constexpr std::uint8_t space = 32;
// scan codes
inline constexpr std::uint8_t f1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t home = 71;
inline constexpr std::uint8_t up = 72;
inline constexpr std::uint8_t page_up = 73;
inline constexpr std::uint8_t left = 75;
inline constexpr std::uint8_t right = 77;
inline constexpr std::uint8_t end = 79;
inline constexpr std::uint8_t down = 80;
inline constexpr std::uint8_t page_down = 81;
inline constexpr std::uint8_t insert = 82;
inline constexpr std::uint8_t del = 83;
inline constexpr std::uint8_t f11 = 133;
inline constexpr std::uint8_t f12 = 134;
}  // namespace keys

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits until a key arrives and returns it. Waiting uses no processor time.
  virtual Key read_key() = 0;
};

}  // namespace kovril
