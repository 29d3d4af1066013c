#include "project/toml_keys.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "platform/files.h"

namespace kovril {

namespace {

std::string message_of(const std::string& file, int line, const std::string& key, const std::string& reason) {
  std::string message = file + ": ";
  if (line > 0) message += "line " + std::to_string(line) + ": ";
  if (!key.empty()) message += key + ": ";
  return message + reason;
}

// Why a file could not be read, in the words of the project readers ("a
// folder, not a file", "larger than 1048576 bytes, ...").
std::string failure_reason(const RunTimeError& error) {
  if (const auto* file = dynamic_cast<const FileError*>(&error)) return file->reason();
  return std::string(error_text(error.code()));
}

}  // namespace

std::string number_for_message(double value) {
  char text[32];
  const auto r = std::to_chars(text, text + sizeof text, value);
  return std::string(text, r.ptr);
}

int line_of(const toml::node& node) { return static_cast<int>(node.source().begin.line); }

const char* kind_of(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::string:
      return "a text";
    case toml::node_type::integer:
    case toml::node_type::floating_point:
      return "a number";
    case toml::node_type::boolean:
      return "true or false";
    case toml::node_type::table:
      return "a table";
    case toml::node_type::array:
      return "an array";
    default:
      return "a date or time";
  }
}

double number_of(const toml::node& node) {
  if (const std::optional<std::int64_t> whole = node.value_exact<std::int64_t>()) return static_cast<double>(*whole);
  return *node.value<double>();
}

std::string read_description_text(const std::string& path) {
  try {
    return InputFile::open(path).rest();
  } catch (const RunTimeError& error) {
    throw FileError(path, 0, "", failure_reason(error));
  }
}

toml::table read_toml_description(const std::string& path, const ParseExplainer& explain) {
  return parse_toml_description(read_description_text(path), path, explain);
}

toml::table parse_toml_description(const std::string& text, const std::string& path, const ParseExplainer& explain) {
  try {
    return toml::parse(text, path);
  } catch (const toml::parse_error& error) {
    const int line = static_cast<int>(error.source().begin.line);
    if (explain)
      if (const std::optional<ParseFault> fault = explain(text, line)) throw FileError(path, fault->line, "", fault->reason);
    throw FileError(path, line, "", std::string(error.description()));
  }
}

Keys::Keys(const toml::table& table, const std::string& file, std::string path)
    : table_(table), file_(file), path_(std::move(path)), missing_line_(path_.empty() ? 0 : line_of(table)) {}

void Keys::fail(const toml::node* node, std::string_view key, const std::string& reason) const {
  throw FileError(file_, node ? line_of(*node) : missing_line_, name(key), reason);
}

std::string Keys::told(std::string_view key, const std::string& reason) const {
  return message_of(file_, line_of_key(key), name(key), reason);
}

void Keys::allow(std::initializer_list<std::string_view> known, const std::string& whose) const {
  for (const auto& [key, node] : table_) {
    if (std::find(known.begin(), known.end(), key.str()) != known.end()) continue;
    std::string list;
    for (const std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
    fail(&node, key.str(), "not a key of " + whose + " (its keys: " + list + ")");
  }
}

std::optional<double> Keys::number(std::string_view key) const {
  const toml::node* n = node(key);
  if (!n) return std::nullopt;
  if (!n->is_number()) fail(n, key, std::string("a number is expected, not ") + kind_of(*n));
  const double value = number_of(*n);
  if (!std::isfinite(value)) fail(n, key, "a finite number is expected");
  return value;
}

double Keys::required(std::string_view key) const {
  const std::optional<double> value = number(key);
  if (!value) fail(nullptr, key, "missing");
  return *value;
}

double Keys::positive(std::string_view key, std::optional<double> fallback) const {
  const std::optional<double> value = number(key);
  if (!value && fallback) return *fallback;
  const double v = value ? *value : required(key);
  if (!(v > 0)) fail(node(key), key, number_for_message(v) + " is not above 0");
  return v;
}

std::optional<std::string> Keys::text(std::string_view key) const {
  const toml::node* n = node(key);
  if (!n) return std::nullopt;
  if (!n->is_string()) fail(n, key, std::string("a text is expected, not ") + kind_of(*n));
  return *n->value<std::string>();
}

const toml::array* Keys::tables(std::string_view key) const {
  const toml::node* n = node(key);
  if (!n) return nullptr;
  const toml::array* array = n->as_array();
  if (!array || array->empty() || !array->is_array_of_tables())
    fail(n, key, "[[" + std::string(key) + "]] tables are expected");
  return array;
}

std::string file_name(const Keys& keys, std::string_view key, const std::string& fallback) {
  const std::string name = keys.text(key).value_or(fallback);
  const std::size_t first = name.find_first_not_of(' ');
  if (first == std::string::npos || name.find_first_of("\r\n") != std::string::npos)
    keys.fail(keys.node(key), key, "a file name is expected");
  return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

NamedFile read_named_file(const Keys& keys, std::string_view key, const InputPlace& input_place,
                          std::vector<std::string>& read, const ReadText& read_text) {
  NamedFile file{input_place(file_name(keys, key, "")), ""};
  read.push_back(file.path);
  try {
    file.text = read_text ? read_text(file.path) : InputFile::open(file.path).rest();
  } catch (const RunTimeError& error) {
    keys.fail(keys.node(key), key, file.path + ": " + failure_reason(error));
  }
  return file;
}

}  // namespace kovril
