#include "document/page_flow.h"

#include <algorithm>

namespace kovril {

namespace {

constexpr double line_height = 11.5;  // pt, of 9 pt text
constexpr double cell_pad = 4;        // pt, each side of a cell's text
constexpr Colour rule_grey{0.75, 0.75, 0.75};
constexpr Colour header_shade{0.92, 0.93, 0.95};

TextStyle cell_style(const std::string& text, const TextStyle& style) {
  if (text == "PASS") return TextStyle{Face::Bold, style.size, pass_green};
  if (text == "FAIL") return TextStyle{Face::Bold, style.size, fail_red};
  return style;
}

using CellLines = std::vector<std::vector<std::string>>;

double row_height(const CellLines& lines) {
  std::size_t count = 1;
  for (const auto& cell : lines) count = std::max(count, cell.size());
  return static_cast<double>(count) * (line_height - 1) + 5;
}

}  // namespace

PageFlow::PageFlow(TextMeasure measure, std::string outline) : measure_(std::move(measure)), pages_(1) {
  pages_.back().outline = std::move(outline);
}

void PageFlow::room_for(double height) {
  if (y_ + height <= content_bottom || y_ == content_top) return;
  pages_.emplace_back();
  y_ = content_top;
}

void PageFlow::space(double height) {
  if (y_ != content_top) y_ += height;
}

void PageFlow::title(const std::string& text, double size) {
  const TextStyle style{Face::Bold, size, {}};
  for (const std::string& line : wrapped(text, page_width - 2 * margin, style, measure_)) {
    room_for(size * 1.3);
    y_ += size * 1.3;
    pages_.back().texts.push_back({margin, y_ - size * 0.3, line, style});
  }
}

void PageFlow::heading(const std::string& text) {
  space(10);
  room_for(72);  // a heading stays with a table header and a row after it
  y_ += 14;
  pages_.back().texts.push_back({margin, y_ - 2, text, TextStyle{Face::Bold, 11, {}}});
  pages_.back().rules.push_back({margin, y_ + 1.5, page_width - margin, y_ + 1.5, 0.8, {}});
  y_ += 6;
}

void PageFlow::paragraph(const std::string& text, const TextStyle& style, double indent, const std::string& lead,
                         const Colour& lead_colour) {
  const TextStyle lead_style{Face::Bold, style.size, lead_colour};
  const double lead_width = lead.empty() ? 0 : measure_(lead_style, lead + " ");
  const double width = page_width - 2 * margin - indent - lead_width;
  const std::vector<std::string> lines = wrapped(text, width, style, measure_);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    room_for(line_height);
    y_ += line_height;
    if (k == 0 && !lead.empty()) pages_.back().texts.push_back({margin + indent, y_ - 3, lead, lead_style});
    pages_.back().texts.push_back({margin + indent + lead_width, y_ - 3, lines[k], style});
  }
}

void PageFlow::verdict(const std::string& word, const Colour& fill, const std::string& text) {
  const TextStyle word_style{Face::Bold, 12, {1, 1, 1}};
  const double word_width = measure_(word_style, word) + 16;
  const std::vector<std::string> lines = wrapped(text, page_width - 2 * margin - word_width - 10, body_style, measure_);
  const double height = std::max(22.0, static_cast<double>(lines.size()) * line_height + 8);
  room_for(height);
  Page& page = pages_.back();
  page.boxes.push_back({{margin, y_ + 2, word_width, height - 4}, fill});
  page.texts.push_back({margin + word_width / 2, y_ + height / 2 + 4, word, word_style, Align::Centre});
  for (std::size_t k = 0; k < lines.size(); ++k)
    page.texts.push_back({margin + word_width + 10, y_ + height / 2 - (static_cast<double>(lines.size()) * line_height) / 2 +
                                                        line_height * static_cast<double>(k + 1) - 3,
                          lines[k], body_style});
  y_ += height;
}

std::vector<std::vector<std::string>> PageFlow::cell_lines(const std::vector<Column>& columns,
                                                           const std::vector<std::string>& cells,
                                                           const TextStyle& style) const {
  std::vector<std::vector<std::string>> lines;
  for (std::size_t k = 0; k < columns.size(); ++k)
    lines.push_back(wrapped(k < cells.size() ? cells[k] : "", columns[k].width - 2 * cell_pad, style, measure_));
  return lines;
}

void PageFlow::table_row(const std::vector<Column>& columns, const std::vector<std::vector<std::string>>& lines,
                         bool header) {
  const double height = row_height(lines);
  Page& page = pages_.back();
  double width = 0;
  for (const Column& c : columns) width += c.width;
  if (header) page.boxes.push_back({{margin, y_, width, height}, header_shade});
  double x = margin;
  for (std::size_t k = 0; k < columns.size(); ++k) {
    const Column& c = columns[k];
    const double at = c.align == Align::Left ? x + cell_pad : c.align == Align::Right ? x + c.width - cell_pad
                                                                                       : x + c.width / 2;
    for (std::size_t n = 0; n < lines[k].size(); ++n) {
      const TextStyle style = header ? TextStyle{Face::Bold, 8, {}} : cell_style(lines[k][n], TextStyle{Face::Sans, 8.5, {}});
      page.texts.push_back({at, y_ + (line_height - 1) * static_cast<double>(n + 1) - 0.5, lines[k][n], style, c.align});
    }
    x += c.width;
  }
  y_ += height;
  page.rules.push_back({margin, y_, margin + width, y_, header ? 0.8 : 0.4, header ? Colour{} : rule_grey});
}

void PageFlow::table(const Table& table) {
  std::vector<std::string> titles;
  for (const Column& c : table.columns) titles.push_back(c.title);
  const auto header = cell_lines(table.columns, titles, TextStyle{Face::Bold, 8, {}});
  bool header_due = true;
  for (const auto& cells : table.rows) {
    const auto lines = cell_lines(table.columns, cells, TextStyle{Face::Sans, 8.5, {}});
    const std::size_t page = pages_.size();
    room_for((header_due ? row_height(header) : 0) + row_height(lines));
    if (pages_.size() != page) header_due = true;
    if (header_due) table_row(table.columns, header, true);
    header_due = false;
    table_row(table.columns, lines, false);
  }
}

}  // namespace kovril
