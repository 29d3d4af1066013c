#pragma once
// What a check of a project finds: errors (the run fails or its result
// means nothing: a file that cannot be read, a coefficient above 1),
// warnings (a value that is read otherwise than it looks, or that a
// reviewer would question) and the FAIL of a design rule. Each is one line:
// "SITE.DAT: warning: overland flow length '1,000' is read as 1". The
// checks of each core add to one list; the companion command prints them.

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

}  // namespace kovril
