#include "pond/table_headers.h"

#include <algorithm>

namespace kovril {

namespace {

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Whether the line leaves a multi-line string open: `open` is the delimiter
// of the string open before it, empty when none.
void follow_multi_line_strings(std::string_view line, std::string_view& open) {
  std::size_t at = 0;
  while (at < line.size()) {
    if (open.empty()) {
      // A multi-line string opens with three double or three single quotes.
      const std::size_t double_quoted = line.find("\"\"\"", at);
      const std::size_t single_quoted = line.find("'''", at);
      const std::size_t next = std::min(double_quoted, single_quoted);
      if (next == std::string_view::npos) return;
      open = next == double_quoted ? "\"\"\"" : "'''";
      at = next + 3;
    } else {
      const std::size_t close = line.find(open, at);
      if (close == std::string_view::npos) return;
      open = {};
      at = close + 3;
    }
  }
}

}  // namespace

std::vector<TableHeader> table_headers(std::string_view text) {
  std::vector<TableHeader> headers;
  std::string_view open;  // the multi-line string's delimiter, if one is open
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++number;
    const bool in_string = !open.empty();
    follow_multi_line_strings(line, open);
    if (in_string) continue;
    const std::string_view head = trimmed(line);
    const bool array = head.substr(0, 2) == "[[";
    if (head.empty() || head.front() != '[') continue;
    const std::string_view rest = head.substr(array ? 2 : 1);
    const std::size_t close = rest.find(array ? "]]" : "]");
    if (close == std::string_view::npos) continue;
    headers.push_back({number, std::string(trimmed(rest.substr(0, close))), array});
  }
  return headers;
}

std::optional<HeaderFault> header_fault(std::string_view text, int error_line) {
  const std::vector<TableHeader> headers = table_headers(text);
  const auto at = std::find_if(headers.begin(), headers.end(), [&](const TableHeader& h) { return h.line == error_line; });
  if (at == headers.end()) return std::nullopt;
  const auto before = [&](auto wanted) { return std::find_if(headers.begin(), at + 1, wanted); };
  if (at->name == "outlet") {
    // The first single table of outlets is the one written wrong.
    const auto single = before([](const TableHeader& h) { return h.name == "outlet" && !h.array; });
    if (single != at + 1) return HeaderFault{single->line, outlet_array_reason};
  }
  if (at->name == "storage") {
    const auto first = before([](const TableHeader& h) { return h.name == "storage"; });
    if (first != at)
      return HeaderFault{at->line, "[storage] is given a second time (first at line " + std::to_string(first->line) +
                                       "): one [storage] table holds the pond's storage"};
  }
  return std::nullopt;
}

}  // namespace kovril
