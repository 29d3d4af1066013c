#pragma once
// Run-time errors: every failing operation throws one of these with its DOS
// error number; the error trap armed at that moment decides what the user sees.

#include <stdexcept>
#include <string>
#include <string_view>

namespace kovril {

// code, name, meaning
#define KOVRIL_ERROR_CODES(X)                                \
  X(5, InvalidArgument, "Illegal function call")             \
  X(6, Overflow, "Overflow")                                 \
  X(7, OutOfMemory, "Out of memory")                         \
  X(11, DivisionByZero, "Division by zero")                  \
  X(14, OutOfStringSpace, "Out of string space")             \
  X(24, DeviceTimeout, "Device timeout")                     \
  X(25, DeviceFault, "Device fault")                         \
  X(27, OutOfPaper, "Out of paper")                          \
  X(52, BadFileNameOrNumber, "Bad file name or number")      \
  X(53, FileNotFound, "File not found")                      \
  X(54, BadFileMode, "Bad file mode")                        \
  X(55, FileAlreadyOpen, "File already open")                \
  X(57, DeviceIoError, "Device I/O error")                   \
  X(61, DiskFull, "Disk full")                               \
  X(62, InputPastEnd, "Input past end of file")              \
  X(64, BadFileName, "Bad file name")                        \
  X(67, TooManyFiles, "Too many files")                      \
  X(68, DeviceUnavailable, "Device unavailable")             \
  X(70, PermissionDenied, "Permission denied")               \
  X(71, DiskNotReady, "Disk not ready")                      \
  X(72, DiskMediaError, "Disk-media error")                  \
  X(75, PathFileAccessError, "Path/File access error")       \
  X(76, PathNotFound, "Path not found")

enum class ErrorCode : int {
#define KOVRIL_ERROR_ENUM(code, name, text) name = code,
  KOVRIL_ERROR_CODES(KOVRIL_ERROR_ENUM)
#undef KOVRIL_ERROR_ENUM
};

// The system's own wording of an error, for messages outside the traps.
std::string_view error_text(ErrorCode code);

class RunTimeError : public std::runtime_error {
 public:
  explicit RunTimeError(ErrorCode code);
  // The same error told in words of its own, for the messages outside the
  // traps (the traps show its code).
  RunTimeError(ErrorCode code, const std::string& message);
  ErrorCode code() const { return code_; }
  int number() const { return static_cast<int>(code_); }

 private:
  ErrorCode code_;
};

[[noreturn]] void raise_error(ErrorCode code);

// A file that could not be opened or read, or whose content is refused:
// which file, which line (0 when the failure is not about one line), the
// key of a description it is about (empty when none) and what was wrong
// with it. Its code is the one the file traps report, so an interactive
// message does not depend on the detail.
class FileError : public RunTimeError {
 public:
  FileError(ErrorCode code, std::string file, int line, std::string reason);
  // A description's content refused (a key's value, a clash of its
  // outputs): the code of a file the readers refuse as corrupted.
  FileError(std::string file, int line, std::string key, std::string reason);
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  const std::string& key() const { return key_; }
  const std::string& reason() const { return reason_; }
  // "FILE: line 4: KEY: reason", without the line when it is 0 and without
  // the key when it is empty.
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  FileError(ErrorCode code, std::string file, int line, std::string key, std::string reason);

  std::string file_;
  int line_;
  std::string key_;
  std::string reason_;
  std::string message_;
};

}  // namespace kovril
