#pragma once
// The three fonts of the PDF report and its figures, DejaVu Sans, DejaVu
// Sans Bold and DejaVu Sans Mono, found through fontconfig, and the text
// drawing they share: measured and placed on unhinted outlines, so that a
// text is as wide on every surface.

#include <cairo.h>

#include <string>

#include "document/cairo_handles.h"
#include "document/drawing_style.h"

namespace kovril {

class PageFonts {
 public:
  // Throws std::runtime_error naming the font and its Debian package when
  // fontconfig does not find one of them.
  PageFonts();

  // Sets `style` on `context`.
  void use(cairo_t* context, const TextStyle& style) const;
  // The advance of `text` (UTF-8) in `style`, pt.
  double width(cairo_t* context, const TextStyle& style, const std::string& text) const;
  // `text` with its baseline at `y` and its left end, middle or right end at `x`.
  void draw(cairo_t* context, const TextStyle& style, double x, double y, const std::string& text,
            Align align = Align::Left) const;

 private:
  CairoFontFace sans_, bold_, mono_;
  std::unique_ptr<cairo_font_options_t, CairoRelease> options_;
};

}  // namespace kovril
