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

// `skipped_steps`: also the steps a run would skip for want of a value
// (a run says so itself).
Findings check_project(const ProjectPlaces& places, const ProjectInputs& inputs, bool skipped_steps = true);

}  // namespace kovril
