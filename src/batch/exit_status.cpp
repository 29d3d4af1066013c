#include "batch/exit_status.h"

namespace kovril {

int status_of(const Findings& findings) {
  if (has_errors(findings)) return exit_not_run;
  return only(findings, Severity::Fail).empty() ? exit_clean : exit_design_failed;
}

int worst(int a, int b) {
  const auto rank = [](int status) { return status == exit_not_run ? 2 : status == exit_design_failed ? 1 : 0; };
  return rank(a) >= rank(b) ? a : b;
}

}  // namespace kovril
