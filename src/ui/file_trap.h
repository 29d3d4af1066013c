#pragma once
// The file trap around a named file: armed with the file's name before the
// file is opened, so that a failure names it; the General trap again once the
// file has been read.

#include <string>

#include "report/report_file.h"
#include "ui/context.h"

namespace kovril {

inline void arm_file_trap(Context& ctx, const std::string& name) {
  ctx.shell.error_file_name = name;
  ctx.arm(ErrorTrap::FileAccess);
}

inline void disarm_file_trap(Context& ctx) { ctx.arm(ErrorTrap::General); }

// The project's report file, for the reports written from the screens.
inline ReportTarget report_target(Context& ctx) {
  return project_report_target(ctx.inputs, ctx.platform.clock, ctx.shell.report_written);
}

}  // namespace kovril
