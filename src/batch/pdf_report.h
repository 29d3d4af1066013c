#pragma once
// The design report of a project run as a PDF of US letter pages: the
// summary, the figures two a page, and the report file's pages as written,
// in a monospace font; a footer with the project and "page N of M" on
// every page. And each figure on its own as an SVG file or a PNG picture.

#include <optional>
#include <string>
#include <vector>

#include "batch/figure.h"
#include "batch/project_run.h"

namespace kovril {

// `report`: the report file's bytes, when a step wrote it. Throws
// std::runtime_error when a font is missing or cairo fails.
std::string pdf_report(const ProjectRun& run, const std::optional<std::string>& report,
                       const std::vector<Figure>& figures, const DateTime& when);

std::string svg_figure(const Figure& figure);
// The same figure as a PNG picture, 1080 x 720 pixels.
std::string png_figure(const Figure& figure);

}  // namespace kovril
