#pragma once
// `kovril-batch run`: every project named, side by side on a number of
// threads, each with its own records; summaries in the order the projects
// were named.

#include <cstdio>
#include <string>
#include <vector>

#include "batch/project_places.h"
#include "platform/services.h"

namespace kovril {

struct BatchOptions {
  std::string out_folder;  // empty: each project's own folder
  OutputChoice choice;
  bool quiet = false;      // no summaries on standard output
  unsigned jobs = 1;       // threads, at least 1
};

// Runs the projects and returns the exit status: 0 when every project ran,
// 1 when one failed (the others still run), 2 when two projects would write
// the same file or the output folder cannot be made, before anything runs.
// Summaries go to `out`; skipped steps, failures and, when `err` is a
// terminal, a progress line go to `err`.
int run_projects(const std::vector<std::string>& projects, const BatchOptions& options, Clock& clock,
                 std::FILE* out, std::FILE* err);

// `kovril-batch check`: reads each project and every file it names, runs
// nothing, and writes a line per finding to `out`. Returns 0 without
// errors, 1 with one (a project that cannot be read is one).
int check_projects(const std::vector<std::string>& projects, std::FILE* out);

}  // namespace kovril
