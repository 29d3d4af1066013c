#pragma once
// The figures of a project run's design report, in their order: the inflow
// and outflow hydrographs, the stage against time and the basin's curves
// when the routing ran, and the modified rational sweep when that ran.
// With --drain the hydrographs and the stage go on through the drain-down.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "document/figure.h"
#include "batch/project_run.h"

namespace kovril {

// Each figure's `name`, in this order: STEM-hydrographs.svg and so on.
inline constexpr std::array<const char*, 4> figure_names = {"hydrographs", "stage", "basin", "rational"};

// The files of the figures on their own: STEM-hydrographs.svg with --svg;
// STEM-figure-hydrographs.png with --figures-png, named apart from
// STEM-basin.png, the rating curves `basin --png` writes for a pond
// description of the project's name.
inline std::string figure_svg_suffix(std::string_view name) { return "-" + std::string(name) + ".svg"; }
inline std::string figure_png_suffix(std::string_view name) { return "-figure-" + std::string(name) + ".png"; }

// The resolution of the figures' PNG pictures, dots an inch: for print.
inline constexpr double figure_print_dpi = 300;

std::vector<Figure> report_figures(const ProjectRun& run);

}  // namespace kovril
