#pragma once
// The checks of the routing's files, made before anything runs: an inflow
// hydrograph the routing's clock must follow to its end, basin tables whose
// keys rise and whose values keep their direction, the two tables' ranges.
// Each adds its findings to `out`.

#include <string>

#include "project/findings.h"
#include "routing/basin_files.h"

namespace kovril {

// The hydrograph file `path`: times that rise, inflows not negative, an end
// the routing's clock reaches.
void validate_hydrograph(const std::string& path, const Hydrograph& hydrograph, Findings& out);

// An error, "WHAT: reason", when the routing's clock cannot follow
// `hydrograph` to its end (see check_routing_clock).
void validate_routing_clock(const std::string& what, const Hydrograph& hydrograph, Findings& out);

// The stage/storage table `path`: storages and stages that rise, none
// negative, and 0 cu ft at the first stage, where the routing starts.
void validate_stage_storage(const std::string& path, const StageStorageCurve& storage, Findings& out);

// The stage/discharge table `path`: stages that rise, discharges not
// negative and rising with the stage.
void validate_stage_discharge(const std::string& path, const StageDischargeCurve& discharge, Findings& out);

// The two tables over other ranges of stage: beyond either, the routing
// extrapolates.
void validate_basin_ranges(const StageStorageCurve& storage, const StageDischargeCurve& discharge, Findings& out);

}  // namespace kovril
