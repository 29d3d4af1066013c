#pragma once
// The design report of a project run as a PDF of US letter pages: the
// summary, the figures two a page, and the report file's pages as written,
// in a monospace font; a footer with the project and "page N of M" on
// every page. And each figure on its own, as an SVG file or as a PNG
// picture for print.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/figure.h"
#include "document/page_fonts.h"
#include "document/page_layout.h"
#include "batch/project_run.h"

namespace kovril {

// `report`: the report file's bytes, when a step wrote it. Throws
// std::runtime_error when a font is missing or cairo fails.
std::string pdf_report(const ProjectRun& run, const std::optional<std::string>& report,
                       const std::vector<Figure>& figures, const DateTime& when);

// Any document of the command: the pages `lay_out` places (it measures
// texts with the document's fonts), their figures, `footer` and "page N
// of M" at the foot of every page, `title` and the date `when` in its
// metadata. Throws std::runtime_error as pdf_report does.
std::string pdf_document(const std::string& footer, const std::string& title, const DateTime& when,
                         const std::function<std::vector<Page>(const TextMeasure&)>& lay_out,
                         const std::vector<Figure>& figures);

// Pages of the figures 0 to `count` - 1, two a page, the first page's
// outline "Figures".
std::vector<Page> figure_pages(std::size_t count);

// A figure on its own is 7.5 x 5 in, drawn in this box of it.
inline constexpr double figure_alone_width = 540, figure_alone_height = 360;  // pt
inline constexpr Box figure_alone_box{12, 10, figure_alone_width - 24, figure_alone_height - 16};

// Paints the figure alone on white, as its files show it.
void draw_figure_alone(cairo_t* context, const PageFonts& fonts, const Figure& figure);

std::string svg_figure(const Figure& figure);

// The figure's pixels at `dpi` dots an inch (2250 x 1500 at 300), the
// resolution written in the file so that it prints at 7.5 x 5 in.
std::string png_figure(const Figure& figure, double dpi);

}  // namespace kovril
