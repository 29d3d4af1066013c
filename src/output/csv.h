#pragma once
// CSV output of the batch runs: numbers as the shortest text that reads back
// to the stored single, and tables written as RFC 4180 describes them
// (fields quoted where they must be, every line ended by CR LF).

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace kovril {

// The shortest decimal text that strtof reads back to exactly `value`
// (-0 stays "-0"), with '.' as the decimal point whatever the locale; the
// exponent form where it is shorter ("1e+10"). Infinities are "inf" and
// "-inf" and every NaN is "nan", which strtof also reads; computed
// quantities are never either.
std::string shortest_number(float value);
// The same text written at `out`, which has room for max_number_text
// characters (the bytes past the text's end may be overwritten too);
// returns its end.
inline constexpr std::size_t max_number_text = 32;
char* write_shortest_number(char* out, float value);

// A header row and rows of the same number of fields. A text field that a
// spreadsheet would take for a formula (one beginning with =, +, -, @, a
// tab or a carriage return) is written with a leading ' (OWASP's advice on
// CSV injection); a number, "-1.5", is written as it is.
class CsvTable {
 public:
  // Throws std::logic_error for a header of no fields.
  explicit CsvTable(std::vector<std::string> header);

  // Throws std::logic_error when the row's field count is not the header's.
  void add_row(const std::vector<std::string>& fields);
  // A row of numbers, each as its shortest_number (a number is never taken
  // for a formula nor quoted). The same width rule as add_row.
  void add_number_row(std::initializer_list<float> values);

  // Room for `rows` more rows of numbers, made at once rather than as the
  // text grows.
  void reserve_number_rows(std::size_t rows) { text_.reserve(text_.size() + rows * columns_ * (max_number_text + 1)); }

  // The header and the rows, each line ended by CR LF (taken from a table
  // that is done with: std::move(table).text()).
  const std::string& text() const& { return text_; }
  std::string text() && { return std::move(text_); }

 private:
  void check_width(std::size_t fields) const;

  std::size_t columns_;
  std::string text_;  // the lines so far, the header first
};

}  // namespace kovril
