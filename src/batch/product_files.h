#pragma once
// Everything a project run writes, made in memory first: the report and the
// inflow hydrograph file the steps staged, the three tables, the pictures
// and the results; then written file by file, each whole or not at all.

#include <optional>
#include <string>
#include <vector>

#include "batch/project_run.h"

namespace kovril {

struct ProductFile {
  std::string path;
  std::string bytes;
};

// `report` and `hydrograph`: the staged files, when a step wrote them. A
// plot that cannot be drawn is left out with a note in `run.notes`.
std::vector<ProductFile> product_files(ProjectRun& run, const std::optional<std::string>& report,
                                       const std::optional<std::string>& hydrograph, const RunSettings& settings);

// Writes each file, adding its path to `written`.
void write_product_files(const std::vector<ProductFile>& files, std::vector<std::string>& written);

}  // namespace kovril
