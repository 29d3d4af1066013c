#pragma once
// The exit statuses of `run` and `check`, from what their checks found.

#include "project/findings.h"

namespace kovril {

// The exit statuses of `run` and `check` (2 is a usage error): a project
// that could not run, or whose checks found an error, outweighs a FAIL.
inline constexpr int exit_clean = 0;
inline constexpr int exit_not_run = 1;
inline constexpr int exit_usage = 2;
inline constexpr int exit_design_failed = 3;
// exit_not_run with an error, exit_design_failed with a FAIL, else exit_clean.
int status_of(const Findings& findings);
// The graver of two statuses.
int worst(int a, int b);

}  // namespace kovril
