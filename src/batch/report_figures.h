#pragma once
// The figures of a project run's design report, in their order: the inflow
// and outflow hydrographs, the stage against time and the basin's curves
// when the routing ran, and the modified rational sweep when that ran.
// With --drain the hydrographs and the stage go on through the drain-down.

#include <array>
#include <vector>

#include "batch/figure.h"
#include "batch/project_run.h"

namespace kovril {

// Each figure's `name`, in this order: STEM-hydrographs.svg and so on.
inline constexpr std::array<const char*, 4> figure_names = {"hydrographs", "stage", "basin", "rational"};

std::vector<Figure> report_figures(const ProjectRun& run);

}  // namespace kovril
