#include "project/text_input.h"

#include "project/numbers.h"

namespace kovril {

namespace {

constexpr char ctrl_z = '\x1A';

std::string up_to_ctrl_z(std::string bytes) {
  const auto end = bytes.find(ctrl_z);
  if (end != std::string::npos) bytes.resize(end);
  return bytes;
}

bool is_blank(int c) { return c == ' ' || c == '\t'; }

}  // namespace

TextInput::TextInput(std::string bytes) : bytes_(up_to_ctrl_z(std::move(bytes))) {}

TextInput::TextInput(InputFile file) : bytes_(up_to_ctrl_z(file.rest())) {}

void TextInput::skip_line_end() {
  if (peek() == '\r') {
    ++pos_;
    if (peek() == '\n') ++pos_;
  } else if (peek() == '\n') {
    ++pos_;
  }
}

std::string TextInput::read_line() {
  if (at_end()) raise(ErrorCode::InputPastEnd);
  const std::size_t start = pos_;
  while (!at_end() && !at_line_end()) ++pos_;
  std::string line = bytes_.substr(start, pos_ - start);
  skip_line_end();
  return line;
}

double TextInput::read_number() {
  while (is_blank(peek()) || at_line_end()) ++pos_;
  if (at_end()) raise(ErrorCode::InputPastEnd);
  const std::size_t start = pos_;
  while (!at_end() && peek() != ',' && !is_blank(peek()) && !at_line_end()) ++pos_;
  const double value = text_value(std::string_view(bytes_).substr(start, pos_ - start));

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

}  // namespace kovril
