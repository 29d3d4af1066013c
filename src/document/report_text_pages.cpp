#include "document/report_text_pages.h"

#include "platform/cp437.h"

namespace kovril {

std::vector<TextPage> report_pages(std::string_view bytes) {
  const GlyphTable glyphs = utf8_glyphs();
  std::vector<TextPage> pages(1);
  std::string line;
  std::size_t column = 0;
  bool in_line = false;  // a character or a tab since the last line end
  const auto end_line = [&] {
    pages.back().push_back(line);
    line.clear();
    column = 0;
    in_line = false;
  };
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    const auto byte = static_cast<unsigned char>(bytes[k]);
    if (byte == 26) break;
    if (byte == '\r' || byte == '\n') {
      end_line();
      if (byte == '\r' && k + 1 < bytes.size() && bytes[k + 1] == '\n') ++k;
    } else if (byte == '\f') {
      if (in_line) end_line();
      pages.emplace_back();
    } else if (byte == '\t') {
      const std::size_t to = (column / 8 + 1) * 8;
      line.append(to - column, ' ');
      column = to;
      in_line = true;
    } else {
      line += glyphs[byte];
      ++column;
      in_line = true;
    }
  }
  if (in_line) end_line();
  std::erase_if(pages, [](const TextPage& page) { return page.empty(); });
  return pages;
}

}  // namespace kovril
