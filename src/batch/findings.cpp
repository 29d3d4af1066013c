#include "batch/findings.h"

#include <algorithm>

namespace kovril {

const char* severity_name(Severity severity) {
  switch (severity) {
    case Severity::Warning:
      return "warning";
    case Severity::Error:
      return "error";
    case Severity::Fail:
      return "FAIL";
  }
  return "finding";
}

std::string finding_line(const Finding& finding) { return std::string(severity_name(finding.severity)) + ": " + finding.text; }

bool has_errors(const Findings& findings) {
  return std::any_of(findings.begin(), findings.end(), [](const Finding& f) { return f.severity == Severity::Error; });
}

}  // namespace kovril
