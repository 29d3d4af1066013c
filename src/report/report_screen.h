#pragma once
// The report output file as the screens write to it: the project's file,
// created or added to as the shell's record says.

#include "report/report_file.h"
#include "ui/context.h"

namespace kovril {

inline ReportTarget report_target(Context& ctx) {
  return project_report_target(ctx.inputs, ctx.platform.clock, ctx.shell.report_written);
}

}  // namespace kovril
