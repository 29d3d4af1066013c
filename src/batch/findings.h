#pragma once
// What a check of a project finds: errors (the run fails or its result
// means nothing: a file that cannot be read, a coefficient above 1),
// warnings (a value that is read otherwise than it looks, or that a
// reviewer would question) and the FAIL of a design rule. Each is one line:
// "SITE.DAT: warning: overland flow length '1,000' is read as 1".

#include <string>
#include <vector>

namespace kovril {

enum class Severity { Warning, Error, Fail };

struct Finding {
  Severity severity;
  std::string text;
};

using Findings = std::vector<Finding>;

// "warning", "error", "FAIL".
const char* severity_name(Severity severity);

// The finding's line without the project: "warning: ...".
std::string finding_line(const Finding& finding);

bool has_errors(const Findings& findings);

// The findings of one severity, in order.
Findings only(const Findings& findings, Severity severity);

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
