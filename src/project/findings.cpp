#include "project/findings.h"

#include <algorithm>
#include <iterator>

#include "project/text_input.h"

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

// A finding quotes the project's fields and files as they are: a control
// byte among them is shown, not sent to the terminal.
std::string finding_line(const Finding& finding) {
  return std::string(severity_name(finding.severity)) + ": " + escaped_controls(finding.text);
}

bool has_errors(const Findings& findings) {
  return std::any_of(findings.begin(), findings.end(), [](const Finding& f) { return f.severity == Severity::Error; });
}

Findings only(const Findings& findings, Severity severity) {
  Findings out;
  std::copy_if(findings.begin(), findings.end(), std::back_inserter(out),
               [&](const Finding& f) { return f.severity == severity; });
  return out;
}

}  // namespace kovril
