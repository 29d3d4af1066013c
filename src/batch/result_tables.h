#pragma once
// The batch command's tables: one row per curve, per storm duration and per
// routing record, numbers as the shortest text of their single value.

#include <string>

#include "batch/project_run.h"

namespace kovril {

std::string flows_csv(const ProjectRun& run);
std::string rational_csv(const ProjectRun& run);
std::string routing_csv(const ProjectRun& run);
// --storms all: a row per design storm; --drain: the drain-down's records.
std::string storms_csv(const ProjectRun& run);
std::string drain_csv(const ProjectRun& run);

}  // namespace kovril
