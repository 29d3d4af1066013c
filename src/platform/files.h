#pragma once
// Files with the system's failures mapped to the DOS error numbers. Both kinds
// close themselves when they go out of scope, so a run-time error that unwinds
// an operation closes every file it had open.

#include <string>
#include <string_view>

#include "platform/run_time_error.h"

namespace kovril {

ErrorCode error_code_for_errno(int err);

// The forms upper-case every file name, and project files name their files
// in capitals whatever the case on disk. A name is therefore found whatever
// the case of its letters: each part of the path that does
// not exist as written is matched against its folder's entries without
// regard to case. A name that matches nothing is left as written.
std::string resolve_file_name(const std::string& name);

// Writes `bytes` as the whole new content of the file `name` so that a
// failure leaves the old file as it was: the bytes go to a temporary file in
// the same folder, are flushed to the disk, and the temporary file is then
// renamed over the old one. A name that is not a regular file (a device) is
// written directly; under a symbolic link the file it names is replaced.
void replace_file(const std::string& name, std::string_view bytes);

// A file opened for reading; its bytes are read at opening.
class InputFile {
 public:
  static InputFile open(const std::string& name);

  bool at_end() const { return pos_ >= bytes_.size(); }
  // The next byte, or -1 at the end.
  int peek() const { return at_end() ? -1 : static_cast<unsigned char>(bytes_[pos_]); }
  int get() { return at_end() ? -1 : static_cast<unsigned char>(bytes_[pos_++]); }
  // The bytes not read yet.
  std::string rest() const { return bytes_.substr(pos_); }

 private:
  explicit InputFile(std::string bytes) : bytes_(std::move(bytes)) {}
  std::string bytes_;
  std::size_t pos_ = 0;
};

// A file opened for writing, created anew or added to at its end.
class OutputFile {
 public:
  static OutputFile create(const std::string& name);
  static OutputFile append(const std::string& name);

  OutputFile() = default;  // no file open

  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  void write(std::string_view bytes);
  void write_line(std::string_view text) {  // lines end in CR LF
    write(text);
    write("\r\n");
  }
  // Closes the file, reporting a failure to write what was buffered.
  void close();

 private:
  static OutputFile open_with(const std::string& name, int flags);
  explicit OutputFile(int fd) : fd_(fd) {}
  void flush();

  int fd_ = -1;
  std::string buffer_;
};

}  // namespace kovril
