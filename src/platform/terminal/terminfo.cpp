#include "platform/terminal/terminfo.h"

#include <curses.h>

namespace kovril {

std::string terminfo_string(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr answers (char*)-1 for a name that is not a string capability.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return strip_padding(value);
}

std::string strip_padding(std::string_view capability) {
  std::string out;
  std::size_t pos = 0;
  while (pos < capability.size()) {
    if (capability.compare(pos, 2, "$<") == 0) {
      const std::size_t close = capability.find('>', pos);
      if (close != std::string_view::npos) {
        pos = close + 1;
        continue;
      }
    }
    out.push_back(capability[pos++]);
  }
  return out;
}

}  // namespace kovril
