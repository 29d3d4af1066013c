#pragma once
// A figure drawn with cairo into a box of a page or of an SVG file: its
// title, a light grid on the ticks, the curves, levels and marked points,
// the axes with their ticks and titles, and the legend below.

#include <cairo.h>

#include "document/figure.h"
#include "document/page_fonts.h"

namespace kovril {

void draw_figure(cairo_t* context, const PageFonts& fonts, const Figure& figure, const Box& box);

}  // namespace kovril
