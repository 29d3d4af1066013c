#include "document/page_fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <stdexcept>

namespace kovril {

namespace {

// The face fontconfig gives for `pattern` ("DejaVu Sans:bold"), refused when
// it stands in another family for a missing one.
CairoFontFace matched_face(const char* pattern_text, const char* family) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(pattern_text));
  if (pattern == nullptr) throw std::runtime_error(std::string("no font pattern ") + pattern_text);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  FcChar8* found = nullptr;
  const bool same = match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
                    std::strcmp(reinterpret_cast<const char*>(found), family) == 0;
  if (!same) {
    if (match != nullptr) FcPatternDestroy(match);
    throw std::runtime_error(std::string("the font ") + family +
                             " is not installed (Debian package fonts-dejavu-core)");
  }
  CairoFontFace face(cairo_ft_font_face_create_for_pattern(match));  // holds its own reference
  FcPatternDestroy(match);
  return face;
}

}  // namespace

PageFonts::PageFonts()
    : sans_(matched_face("DejaVu Sans:regular", "DejaVu Sans")),
      bold_(matched_face("DejaVu Sans:bold", "DejaVu Sans")),
      mono_(matched_face("DejaVu Sans Mono:regular", "DejaVu Sans Mono")),
      options_(cairo_font_options_create()) {
  // Outlines as drawn, not fitted to a pixel grid: the widths scale.
  cairo_font_options_set_hint_style(options_.get(), CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options_.get(), CAIRO_HINT_METRICS_OFF);
}

void PageFonts::use(cairo_t* context, const TextStyle& style) const {
  const CairoFontFace& face = style.face == Face::Bold ? bold_ : style.face == Face::Mono ? mono_ : sans_;
  cairo_set_font_face(context, face.get());
  cairo_set_font_size(context, style.size);
  cairo_set_font_options(context, options_.get());
  cairo_set_source_rgb(context, style.colour.red, style.colour.green, style.colour.blue);
}

double PageFonts::width(cairo_t* context, const TextStyle& style, const std::string& text) const {
  use(context, style);
  cairo_text_extents_t extents;
  cairo_text_extents(context, text.c_str(), &extents);
  return extents.x_advance;
}

void PageFonts::draw(cairo_t* context, const TextStyle& style, double x, double y, const std::string& text,
                     Align align) const {
  if (text.empty()) return;
  const double shift = align == Align::Left ? 0 : width(context, style, text) / (align == Align::Centre ? 2 : 1);
  use(context, style);
  cairo_move_to(context, x - shift, y);
  cairo_show_text(context, text.c_str());
}

}  // namespace kovril
