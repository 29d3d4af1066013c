#pragma once
// Sequential reading of the program's text files: whole lines, and numbers
// separated by commas, blanks or line ends.
//
// Lines end in CR LF; a lone LF (a file made on today's systems) or a lone CR
// ends a line too. A Ctrl-Z (character 26) as the very last byte is the end
// of the file, as DOS editors wrote one there; anywhere else it is a
// character like any other (a field may hold one). Reading past the end
// raises InputPastEnd (62).
//
// A file opened by name reports every failure as a FileError that names the
// file and the line: opening it with the reason of the system, a read past
// its end, a number beyond the single range and what `corrupted` says.

#include <string>
#include <string_view>

#include "platform/files.h"

namespace kovril {

// `text` with each control byte (0 to 31 and 127) written as \xNN, so that a
// message shows it instead of the terminal acting on it.
std::string escaped_controls(std::string_view text);

// A text of a file quoted in a message ('...'): its blanks at the ends
// dropped, controls escaped, and no more of it than identifies it, the first
// 24 bytes and "..." when it is longer, for the file may be anything the
// user named by mistake.
std::string quoted_excerpt(std::string_view text);

class TextInput {
 public:
  static TextInput open(const std::string& name);
  explicit TextInput(InputFile file, std::string name = {});
  explicit TextInput(std::string bytes, std::string name = {});  // for reading from memory

  const std::string& name() const { return name_; }
  // The line of the next byte to be read, from 1.
  int line_number() const;

  bool at_end() const { return pos_ >= bytes_.size(); }

  // Every character up to the line end, blanks included; the line end is
  // consumed. A last line without a line end is read to the end of the file.
  std::string read_line();

  // A number: blanks and line ends before it are skipped; it ends at a comma,
  // a blank or a line end. A comma or line end directly after it (blanks
  // allowed between) is consumed with it. Its characters must be wholly a
  // decimal number (a sign, digits with at most one point, an exponent of
  // E or D, a sign and digits), or the file is corrupted; its value is their
  // text value. Blanks with nothing but the end of the file after them are
  // left unread, so a later read finds the file ended.
  double read_number();
  // A number rounded to single precision; one beyond its range (Overflow, 6)
  // is reported with its text.
  float read_single();

  // The file holds something no writer writes: InputPastEnd (62), the code
  // of a corrupted file, with `reason` at the current line.
  [[noreturn]] void corrupted(const std::string& reason) const;
  // A failure at `line` with its own code.
  [[noreturn]] void fail(ErrorCode code, int line, const std::string& reason) const;

 private:
  int peek() const { return at_end() ? -1 : static_cast<unsigned char>(bytes_[pos_]); }
  bool at_line_end() const { return peek() == '\r' || peek() == '\n'; }
  void skip_line_end();
  int line_at(std::size_t pos) const;
  [[noreturn]] void ended(const char* expected) const;

  std::string bytes_;
  std::string name_;
  std::size_t pos_ = 0;
  std::size_t number_start_ = 0, number_end_ = 0;  // the text of the last number read
  // The lines counted so far, ended before counted_to_: a reader asks for
  // the line of each field, and counting on from the last answer keeps that
  // from counting the file again from its start each time.
  mutable std::size_t counted_to_ = 0;
  mutable int lines_counted_ = 1;
};

}  // namespace kovril
