#pragma once
// The results of a project run as one JSON document: the inputs used, the
// times of concentration, every curve's flows, the modified rational
// maximum, the routing maxima and every line the run printed.

#include <string>
#include <vector>

#include "batch/project_run.h"

namespace kovril {

std::string results_json(const ProjectRun& run, const std::vector<std::string>& printed);

}  // namespace kovril
