#include "project/text_input.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "project/numbers.h"

namespace kovril {

namespace {

constexpr char ctrl_z = '\x1A';

std::string without_final_ctrl_z(std::string bytes) {
  if (!bytes.empty() && bytes.back() == ctrl_z) bytes.pop_back();
  return bytes;
}

bool is_blank(int c) { return c == ' ' || c == '\t'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Sign, digits with at most one point (at least one digit), and an optional
// exponent: E or D in either case, a sign and at least one digit.
bool is_decimal_number(std::string_view text) {
  std::size_t i = 0;
  const auto skip_sign = [&] {
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  };
  const auto skip_digits = [&] {
    const std::size_t start = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    return i - start;
  };
  skip_sign();
  std::size_t digits = skip_digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    digits += skip_digits();
  }
  if (digits == 0) return false;
  if (i < text.size() && std::string_view("EeDd").find(text[i]) != std::string_view::npos) {
    ++i;
    skip_sign();
    if (skip_digits() == 0) return false;
  }
  return i == text.size();
}

}  // namespace

std::string escaped_controls(std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      out += "\\x";
      out += hex[byte >> 4];
      out += hex[byte & 0xf];
    } else {
      out += c;
    }
  }
  return out;
}

std::string quoted_excerpt(std::string_view text) {
  constexpr std::size_t shown = 24;
  const std::size_t first = text.find_first_not_of(' ');
  text = first == std::string_view::npos ? std::string_view() : text.substr(first, text.find_last_not_of(' ') - first + 1);
  const bool cut = text.size() > shown;
  return "'" + escaped_controls(text.substr(0, shown)) + (cut ? "...'" : "'");
}

TextInput::TextInput(std::string bytes, std::string name)
    : bytes_(without_final_ctrl_z(std::move(bytes))), name_(std::move(name)) {}

TextInput::TextInput(InputFile file, std::string name)
    : bytes_(without_final_ctrl_z(std::move(file).take_rest())), name_(std::move(name)) {}

TextInput TextInput::open(const std::string& name) {
  try {
    return TextInput(InputFile::open(name), name);
  } catch (const FileError&) {
    throw;
  } catch (const RunTimeError& error) {
    std::error_code ignored;
    const bool folder = std::filesystem::is_directory(resolve_file_name(name), ignored);
    throw FileError(error.code(), name, 0, folder ? "a folder, not a file" : std::string(error_text(error.code())));
  }
}

int TextInput::line_number() const { return line_at(pos_); }

int TextInput::line_at(std::size_t pos) const {
  pos = std::min(pos, bytes_.size());
  if (pos < counted_to_) counted_to_ = 0, lines_counted_ = 1;  // before the last answer: from the start
  for (std::size_t i = counted_to_; i < pos; ++i) {
    // CR LF is one line end; so are a lone CR and a lone LF.
    if (bytes_[i] == '\n' || (bytes_[i] == '\r' && (i + 1 >= bytes_.size() || bytes_[i + 1] != '\n'))) ++lines_counted_;
  }
  counted_to_ = pos;
  return lines_counted_;
}

void TextInput::fail(ErrorCode code, int line, const std::string& reason) const {
  throw FileError(code, name_, line, reason);
}

void TextInput::corrupted(const std::string& reason) const { fail(ErrorCode::InputPastEnd, line_number(), reason); }

void TextInput::ended(const char* expected) const {
  // The line the file ends on: that of its last byte.
  fail(ErrorCode::InputPastEnd, bytes_.empty() ? 1 : line_at(bytes_.size() - 1),
       std::string("the file ends where ") + expected + " was expected");
}

void TextInput::skip_line_end() {
  if (peek() == '\r') {
    ++pos_;
    if (peek() == '\n') ++pos_;
  } else if (peek() == '\n') {
    ++pos_;
  }
}

std::string TextInput::read_line() {
  if (at_end()) ended("a line");
  const std::size_t start = pos_;
  while (!at_end() && !at_line_end()) ++pos_;
  std::string line = bytes_.substr(start, pos_ - start);
  skip_line_end();
  return line;
}

double TextInput::read_number() {
  while (is_blank(peek()) || at_line_end()) ++pos_;
  if (at_end()) ended("a number");
  const std::size_t start = pos_;
  while (!at_end() && peek() != ',' && !is_blank(peek()) && !at_line_end()) ++pos_;
  number_start_ = start;
  number_end_ = pos_;
  const std::string_view text = std::string_view(bytes_).substr(start, pos_ - start);
  if (text.empty()) corrupted("a number is missing before the comma");
  if (!is_decimal_number(text)) corrupted(quoted_excerpt(text) + " is not a number");
  const double value = text_value(text);

  // The delimiter after the number, past any blanks, belongs to it.
  std::size_t after = pos_;
  while (after < bytes_.size() && is_blank(static_cast<unsigned char>(bytes_[after]))) ++after;
  if (after < bytes_.size()) {
    if (bytes_[after] == ',') {
      pos_ = after + 1;
    } else if (bytes_[after] == '\r' || bytes_[after] == '\n') {
      pos_ = after;
      skip_line_end();
    }
  }
  return value;
}

float TextInput::read_single() {
  const double value = read_number();
  try {
    return single(value);
  } catch (const RunTimeError& error) {
    fail(error.code(), line_at(number_start_),
         quoted_excerpt(std::string_view(bytes_).substr(number_start_, number_end_ - number_start_)) +
             " is too large a number");
  }
}

}  // namespace kovril
