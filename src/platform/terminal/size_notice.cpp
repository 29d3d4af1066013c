#include "platform/terminal/size_notice.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "platform/console.h"

namespace kovril {
namespace {

std::vector<std::string> wrap(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = std::min(text.find(' ', pos), text.size());
    std::string_view word = text.substr(pos, end - pos);
    pos = end + 1;
    while (!word.empty()) {
      const std::size_t room = line.empty() ? width : width - std::min(width, line.size() + 1);
      if (word.size() <= room) {
        if (!line.empty()) line += ' ';
        line += word;
        break;
      }
      if (!line.empty()) {
        lines.push_back(std::move(line));
        line.clear();
        continue;
      }
      lines.emplace_back(word.substr(0, width));
      word.remove_prefix(width);
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace

std::vector<std::string> size_notice(int columns, int lines) {
  if (columns < 1 || lines < 1) return {};
  const std::string text = "KOVRIL needs a terminal of at least " + std::to_string(Console::columns) +
                           " columns by " + std::to_string(Console::rows) + " lines; this one has " +
                           std::to_string(columns) + " by " + std::to_string(lines) + ". Please enlarge it.";
  std::vector<std::string> notice = wrap(text, static_cast<std::size_t>(columns));
  if (notice.size() > static_cast<std::size_t>(lines)) notice.resize(static_cast<std::size_t>(lines));
  return notice;
}

}  // namespace kovril
