#include "platform/run_time_error.h"

#include <string>

namespace kovril {

std::string_view error_text(ErrorCode code) {
  switch (code) {
#define KOVRIL_ERROR_TEXT(number, name, text) \
  case ErrorCode::name:                       \
    return text;
    KOVRIL_ERROR_CODES(KOVRIL_ERROR_TEXT)
#undef KOVRIL_ERROR_TEXT
  }
  return "Unprintable error";
}

RunTimeError::RunTimeError(ErrorCode code)
    : std::runtime_error("run-time error " + std::to_string(static_cast<int>(code)) + ": " +
                         std::string(error_text(code))),
      code_(code) {}

RunTimeError::RunTimeError(ErrorCode code, const std::string& message) : std::runtime_error(message), code_(code) {}

void raise_error(ErrorCode code) { throw RunTimeError(code); }

FileError::FileError(ErrorCode code, std::string file, int line, std::string reason)
    : FileError(code, std::move(file), line, "", std::move(reason)) {}

FileError::FileError(std::string file, int line, std::string key, std::string reason)
    : FileError(ErrorCode::InputPastEnd, std::move(file), line, std::move(key), std::move(reason)) {}

FileError::FileError(ErrorCode code, std::string file, int line, std::string key, std::string reason)
    : RunTimeError(code), file_(std::move(file)), line_(line), key_(std::move(key)), reason_(std::move(reason)) {
  message_ = file_ + ": " + (line_ > 0 ? "line " + std::to_string(line_) + ": " : "") +
             (key_.empty() ? "" : key_ + ": ") + reason_;
}

}  // namespace kovril
