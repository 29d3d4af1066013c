#include "platform/doubles.h"

namespace kovril {

void ScriptedKeyboard::type(std::string_view text) {
  for (char c : text) keys_.push_back(Key::character(static_cast<std::uint8_t>(c)));
}

Key ScriptedKeyboard::read_key() {
  if (keys_.empty()) throw KeysExhausted();
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace kovril
