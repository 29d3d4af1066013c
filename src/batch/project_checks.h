#pragma once
// The checks of a project before it runs: its numbers as typed, their
// ranges, and every file it names read and looked at, without running any
// computation.

#include "batch/findings.h"
#include "batch/project_places.h"
#include "project/project_inputs.h"

namespace kovril {

// True when `text` (blanks at its ends aside) is a number and nothing else:
// an optional sign, digits with at most one point, an optional exponent (E
// or D, an optional sign, digits).
bool is_wholly_number(std::string_view text);

// What the modified rational method lacks to run in `kovril-batch run`, its
// inputs as the peak flows leave them (`peak_flows_ran`: they ran, and gave
// the time of concentration and the release): empty when it runs. When it
// does not, the routing reads the inflow hydrograph file as it stands.
std::string missing_rational_step_input(const ProjectInputs& inputs, bool peak_flows_ran);

// `skipped_steps`: also the steps a run would skip for want of a value
// (a run says so itself).
Findings check_project(const ProjectPlaces& places, const ProjectInputs& inputs, bool skipped_steps = true);

}  // namespace kovril
