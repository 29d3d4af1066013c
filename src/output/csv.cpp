#include "output/csv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

namespace kovril {

namespace {

// A number as shortest_number writes it ("-1.5", "-inf", "nan").
bool is_number(const std::string& field) {
  double value = 0;
  const char* end = field.data() + field.size();
  const std::from_chars_result read = std::from_chars(field.data(), end, value);
  return read.ec == std::errc{} && read.ptr == end;
}

// A spreadsheet takes a cell that begins with one of these for a formula
// (OWASP, "CSV Injection"): a text cell gets a leading ' so that it is shown
// as the text it is. Numbers stay as they are.
bool formula_like(const std::string& field) {
  return !field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos &&
         !is_number(field);
}

void append_field(std::string& line, const std::string& field, bool only_field) {
  const bool formula = formula_like(field);
  // A lone empty field would make an empty line, which readers take for no
  // record at all; quoted it stays one empty field.
  // (One pass over the field's characters: a routing table has thousands.)
  const bool special = std::any_of(field.begin(), field.end(),
                                   [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
  const bool quoted = special || (only_field && field.empty());
  if (quoted) line += '"';
  if (formula) line += '\'';
  if (!quoted) {
    line += field;
    return;
  }
  for (const char c : field) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

}  // namespace

std::string shortest_number(float value) {
  if (std::isnan(value)) return "nan";
  // to_chars without a format or precision gives the shortest text that
  // reads back to the same float, in the "C" locale's form.
  char text[32];
  const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
  if (result.ec != std::errc{}) throw std::logic_error("shortest_number: buffer too small");
  return std::string(text, result.ptr);
}

CsvTable::CsvTable(std::vector<std::string> header) : columns_(header.size()) {
  if (columns_ == 0) throw std::logic_error("CsvTable: a header of no fields");
  rows_.push_back(std::move(header));
}

void CsvTable::add_row(std::vector<std::string> fields) {
  if (fields.size() != columns_)
    throw std::logic_error("CsvTable: a row of " + std::to_string(fields.size()) + " fields under a header of " +
                           std::to_string(columns_));
  rows_.push_back(std::move(fields));
}

std::string CsvTable::text() const {
  std::string text;
  std::size_t size = 0;  // unquoted, with the commas and line ends
  for (const std::vector<std::string>& row : rows_)
    for (const std::string& field : row) size += field.size() + 2;
  text.reserve(size);
  for (const std::vector<std::string>& row : rows_) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) text += ',';
      append_field(text, row[i], row.size() == 1);
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace kovril
