#pragma once
// Pages filled from the top down with headings, paragraphs and tables,
// a new page begun where the next line would reach the footer. A table
// that goes on over a page repeats its header there.

#include <string>
#include <vector>

#include "document/page_layout.h"

namespace kovril {

struct Column {
  std::string title;
  double width = 0;  // pt
  Align align = Align::Left;
};

// Cells reading PASS or FAIL are set in bold green or red.
struct Table {
  std::vector<Column> columns;
  std::vector<std::vector<std::string>> rows;
};

inline constexpr TextStyle body_style{Face::Sans, 9, {}};

class PageFlow {
 public:
  PageFlow(TextMeasure measure, std::string outline);

  void title(const std::string& text, double size);
  void heading(const std::string& text);
  // Broken into lines of the text width, less `indent`; `lead` in bold
  // before the text (a finding's severity).
  void paragraph(const std::string& text, const TextStyle& style = body_style, double indent = 0,
                 const std::string& lead = "", const Colour& lead_colour = {});
  void table(const Table& table);
  // A shaded band: `word` in white bold on `fill`, then `text`.
  void verdict(const std::string& word, const Colour& fill, const std::string& text);
  void space(double height);

  std::vector<Page> pages() && { return std::move(pages_); }

 private:
  void room_for(double height);
  std::vector<std::vector<std::string>> cell_lines(const std::vector<Column>& columns,
                                                   const std::vector<std::string>& cells, const TextStyle& style) const;
  void table_row(const std::vector<Column>& columns, const std::vector<std::vector<std::string>>& lines, bool header);

  TextMeasure measure_;
  std::vector<Page> pages_;
  double y_ = content_top;
};

}  // namespace kovril
