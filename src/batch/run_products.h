#pragma once
// Everything a project run writes, made in memory first: the report and the
// inflow hydrograph file the steps made, the three tables, the pictures and
// the results; then written together, all of them or none.

#include <optional>
#include <string>
#include <vector>

#include "batch/project_run.h"
#include "output/product_files.h"

namespace kovril {

// `report` and `hydrograph`: the bytes of the files the steps made, or null.
// A plot that cannot be drawn is left out with a note in `run.notes`.
std::vector<ProductFile> product_files(ProjectRun& run, const std::string* report, const std::string* hydrograph,
                                       const RunSettings& settings);

}  // namespace kovril
