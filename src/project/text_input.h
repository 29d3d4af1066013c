#pragma once
// Sequential reading of the program's text files, the way the old BASIC's
// LINE INPUT # and INPUT # read them: whole lines, and numbers separated by
// commas, blanks or line ends.
//
// Lines end in CR LF; a lone LF (a file made on today's systems) or a lone CR
// ends a line too. A Ctrl-Z (character 26) is the end of the file, as DOS
// editors wrote one at the end. Reading past the end raises InputPastEnd (62).

#include <string>
#include <string_view>

#include "platform/files.h"

namespace kovril {

class TextInput {
 public:
  static TextInput open(const std::string& name) { return TextInput(InputFile::open(name)); }
  explicit TextInput(InputFile file);
  explicit TextInput(std::string bytes);  // for reading from memory

  bool at_end() const { return pos_ >= bytes_.size(); }

  // Every character up to the line end, blanks included; the line end is
  // consumed. A last line without a line end is read to the end of the file.
  std::string read_line();

  // A number: blanks and line ends before it are skipped; it ends at a comma,
  // a blank or a line end. A comma or line end directly after it (blanks
  // allowed between) is consumed with it; its value is the text value of its
  // characters. Blanks with nothing but the end of the file after them are
  // left unread, so a later read finds the file ended.
  double read_number();

 private:
  int peek() const { return at_end() ? -1 : static_cast<unsigned char>(bytes_[pos_]); }
  bool at_line_end() const { return peek() == '\r' || peek() == '\n'; }
  void skip_line_end();

  std::string bytes_;
  std::size_t pos_ = 0;
};

}  // namespace kovril
