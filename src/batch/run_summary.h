#pragma once
// The summary of a project run, the lines a reviewer reads first: the times
// of concentration, each curve's peaks, the required storage, the routed
// maxima, the peak outflow against the allowed release (PASS or FAIL), what
// is still stored when the inflow ends, the mass balance of the routing,
// and the tables of --storms all and --drain.

#include <string>
#include <vector>

#include "batch/project_run.h"

namespace kovril {

std::vector<std::string> summary_lines(const ProjectRun& run);

// The design rule of the routing: the peak outflow, at the step it occurs,
// no more than the allowed release (cfs).
inline bool release_exceeded(const StepTotals& totals, float allowed) { return totals.outflow.value > allowed; }

// The mass balance of the routing, from its steps: what came in, went out
// and is still stored, and what is left over (in - out - stored).
struct MassBalance {
  double inflow = 0, outflow = 0, stored = 0;  // cu ft
  double error() const { return inflow - outflow - stored; }
  double error_share() const { return inflow > 0 ? error() / inflow : 0; }  // of the inflow
  double stored_share() const { return inflow > 0 ? stored / inflow : 0; }
};
MassBalance mass_balance(const StepTotals& totals);

}  // namespace kovril
