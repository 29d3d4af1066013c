#pragma once
// Cairo objects owned as unique_ptr, released with their own functions.

#include <cairo.h>

#include <memory>

namespace kovril {

struct CairoRelease {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
  void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
  void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
};

using CairoContext = std::unique_ptr<cairo_t, CairoRelease>;
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoRelease>;
using CairoFontFace = std::unique_ptr<cairo_font_face_t, CairoRelease>;

// Appends what a cairo surface writes to the std::string behind `closure`.
cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length);

}  // namespace kovril
