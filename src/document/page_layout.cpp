#include "document/page_layout.h"

namespace kovril {

namespace {

// The end of the UTF-8 character that begins at `k`.
std::size_t character_end(const std::string& text, std::size_t k) {
  ++k;
  while (k < text.size() && (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80) ++k;
  return k;
}

// `word` into pieces no wider than `width`, each of one character at least.
void break_word(const std::string& word, double width, const TextStyle& style, const TextMeasure& measure,
                std::vector<std::string>& lines) {
  std::string piece;
  for (std::size_t k = 0; k < word.size();) {
    const std::size_t end = character_end(word, k);
    const std::string longer = piece + word.substr(k, end - k);
    if (!piece.empty() && measure(style, longer) > width) {
      lines.push_back(piece);
      piece = word.substr(k, end - k);
    } else {
      piece = longer;
    }
    k = end;
  }
  lines.push_back(piece);
}

}  // namespace

std::vector<std::string> wrapped(const std::string& text, double width, const TextStyle& style,
                                 const TextMeasure& measure) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t k = 0;
  while (k < text.size()) {
    const std::size_t blank = text.find(' ', k);
    const std::string word = text.substr(k, blank == std::string::npos ? std::string::npos : blank - k);
    k = blank == std::string::npos ? text.size() : blank + 1;
    if (word.empty()) continue;
    const std::string longer = line.empty() ? word : line + " " + word;
    if (measure(style, longer) <= width) {
      line = longer;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    line.clear();
    if (measure(style, word) <= width) {
      line = word;
    } else {
      break_word(word, width, style, measure, lines);
      line = lines.back();
      lines.pop_back();
    }
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

}  // namespace kovril
