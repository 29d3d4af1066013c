#pragma once
// A page of the PDF report laid out before it is drawn, so that the count
// of pages is known for every footer: its texts, rules, shaded boxes and
// figures, placed in pt from the top left of a US letter sheet.

#include <functional>
#include <string>
#include <vector>

#include "document/drawing_style.h"

namespace kovril {

inline constexpr double page_width = 612, page_height = 792;  // pt, 8.5 x 11 in
inline constexpr double margin = 54;                          // pt, left and right
inline constexpr double content_top = 50, content_bottom = 740;  // pt; the footer is below

struct PlacedText {
  double x = 0, y = 0;  // the baseline's start, middle or end
  std::string text;     // UTF-8
  TextStyle style;
  Align align = Align::Left;
};

struct PlacedRule {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double width = 0.5;
  Colour colour;
};

struct PlacedBox {
  Box box;
  Colour fill;
};

struct PlacedFigure {
  std::size_t figure = 0;  // of report_figures()
  Box box;
};

struct Page {
  std::string outline;  // the bookmark of the first page of a part, else empty
  std::vector<PlacedBox> boxes;
  std::vector<PlacedRule> rules;
  std::vector<PlacedText> texts;
  std::vector<PlacedFigure> figures;
};

// The advance of a text in a style, pt: what the layout measures with.
using TextMeasure = std::function<double(const TextStyle&, const std::string&)>;

// `text` broken at blanks into lines no wider than `width`; a word wider
// than a line is broken between its characters.
std::vector<std::string> wrapped(const std::string& text, double width, const TextStyle& style,
                                 const TextMeasure& measure);

}  // namespace kovril
