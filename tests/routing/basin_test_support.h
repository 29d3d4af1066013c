#pragma once
// What the routing tests share besides the files of tests/support: tables
// made from point lists, the report's fixed lines, and the clock of a run
// step by step.

#include <utility>
#include <vector>

#include "routing/routing.h"
#include "support/work_folder.h"

namespace kovril::test::basin {

using Points = std::vector<std::pair<float, float>>;

// Tables as the readers leave them: points from index 1, and for the
// hydrograph its start time, end time and end flow.
Hydrograph hydrograph_of(const Points& points);
StageStorageCurve storage_curve_of(const Points& points);
StageDischargeCurve discharge_curve_of(const Points& points);

// What the hydrograph report writes before its first table row for the files
// INFLOW.HYD, BASIN.STO and BASIN.DIS, and the heads above the rows of every
// page.
inline const Page file_block = {
    "INPUT/OUTPUT FILENAMES:",
    "-----------------------",
    "   Inflow hydrograph filename:        INFLOW.HYD",
    "   Stage/storage curve filename:      BASIN.STO",
    "   Stage/discharge curve filename:    BASIN.DIS",
    "",
};
inline const Page column_heads = {
    "   TIME      INFLOW      STAGE    OUTFLOW      VOLUME",
    "   (min)     (cfs)       (ft)      (cfs)       (cu ft)",
    "   -----     ------      -----    -------      -------",
};

// The clock after each step of a run from `start`, found by repeating the
// single-precision addition of the 0.01-minute step: clock[s] is the clock
// after step s, clock[0] the start.
std::vector<float> step_clocks(float start, int steps);

}  // namespace kovril::test::basin
