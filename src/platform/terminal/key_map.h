#pragma once
// What curses reads from the terminal, as the DOS keyboard would report it.

#include <cstdint>
#include <optional>
#include <span>

#include "platform/keyboard.h"

namespace kovril {

// `function_key` is set when curses decoded a key sequence (KEY_UP and the
// like); otherwise `code` is a typed Unicode character. Nothing for keys the
// DOS keyboard has no code for.
std::optional<Key> map_key(bool function_key, std::uint32_t code);

// Sequences that xterm, tmux, screen and the Linux console send for the keys
// the program uses but that a terminal description may not name.
struct KeySequence {
  const char* sequence;
  int code;  // the curses key code it stands for
};
std::span<const KeySequence> extra_key_sequences();

}  // namespace kovril
