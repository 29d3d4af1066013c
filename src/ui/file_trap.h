#pragma once
// The file trap around a named file, as a scoped guard: made with the file's
// name just before the file is opened, so that a failure names it; the
// General trap again once the guard goes out of scope normally. When an error
// unwinds the guard, the file trap stays armed for the error box.

#include <exception>
#include <string>

#include "ui/context.h"

namespace kovril {

class FileTrap {
 public:
  FileTrap(Context& ctx, const std::string& name) : ctx_(ctx), exceptions_(std::uncaught_exceptions()) {
    ctx_.shell.error_file_name = name;
    ctx_.arm(ErrorTrap::FileAccess);
  }
  ~FileTrap() {
    if (std::uncaught_exceptions() == exceptions_) ctx_.arm(ErrorTrap::General);
  }
  FileTrap(const FileTrap&) = delete;
  FileTrap& operator=(const FileTrap&) = delete;

 private:
  Context& ctx_;
  int exceptions_;  // in flight when the guard was made
};

}  // namespace kovril
