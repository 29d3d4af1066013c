#pragma once
// What the descriptions the companion command reads (TOML files) have in
// common: the refusal of a fault with the file, the line, the key and the
// reason, and the reading of a table's keys by name, each checked.

#include <toml++/toml.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/run_time_error.h"

namespace kovril {

// Where a file named inside the description is found: the description's
// folder for a relative name.
using InputPlace = std::function<std::string(const std::string& name)>;

// The text of a number in a message: the shortest that reads back to it.
std::string number_for_message(double value);

int line_of(const toml::node& node);

// "a text", "a number", ... : what a node is, for a message.
const char* kind_of(const toml::node& node);

// What a parse error at a line of the text means in the writer's words,
// where the reader of the description knows better than the parser: the
// line to name and the reason, or nothing to let the parser's words stand.
struct ParseFault {
  int line;
  std::string reason;
};
using ParseExplainer = std::function<std::optional<ParseFault>(std::string_view text, int line)>;

// The description `path` read and parsed; throws FileError.
toml::table read_toml_description(const std::string& path, const ParseExplainer& explain = {});

// The two halves of it: the bytes of the file `path` (a file that cannot be
// read is refused with the reason the project readers give), and the
// parsing of a description's text read from `path`.
std::string read_description_text(const std::string& path);
toml::table parse_toml_description(const std::string& text, const std::string& path,
                                   const ParseExplainer& explain = {});

// A number node's value. An integer beyond 2^53 has no double of its own and
// is taken as the nearest.
double number_of(const toml::node& node);

// One table of the description: its keys read by name, each failure told
// with the key's path ("storage.trapezoid.depth", "outlet 2 (weir), crest").
class Keys {
 public:
  // A key missing from the top level has no line to name.
  Keys(const toml::table& table, const std::string& file, std::string path);

  std::string name(std::string_view key) const { return path_ + std::string(key); }

  [[noreturn]] void fail(const toml::node* node, std::string_view key, const std::string& reason) const;

  // A warning about the key, told as a failure is.
  std::string told(std::string_view key, const std::string& reason) const;

  // Refuses a key that is not one of `known`.
  void allow(std::initializer_list<std::string_view> known, const std::string& whose) const;

  const toml::node* node(std::string_view key) const { return table_.get(key); }

  int line_of_key(std::string_view key) const {
    const toml::node* n = node(key);
    return n ? line_of(*n) : missing_line_;
  }

  std::optional<double> number(std::string_view key) const;
  double required(std::string_view key) const;
  // Above 0; `fallback` when the key is not given.
  double positive(std::string_view key, std::optional<double> fallback = std::nullopt) const;
  std::optional<std::string> text(std::string_view key) const;
  // The [[key]] tables, or nothing when the key is not given.
  const toml::array* tables(std::string_view key) const;

 private:
  const toml::table& table_;
  const std::string& file_;
  std::string path_;
  int missing_line_;
};

// A nonempty text without a line end, blanks at its ends dropped.
std::string file_name(const Keys& keys, std::string_view key, const std::string& fallback);

// A file the description names by `key`: found by `input_place`, added to
// `read`, its bytes returned; a file that cannot be read is refused at the
// key with its path and the reason.
struct NamedFile {
  std::string path;
  std::string text;
};
// How a file named inside the description is read: its bytes, or a
// RunTimeError with the code of the failure. Empty: from the disk.
using ReadText = std::function<std::string(const std::string& path)>;

NamedFile read_named_file(const Keys& keys, std::string_view key, const InputPlace& input_place,
                          std::vector<std::string>& read, const ReadText& read_text = {});

}  // namespace kovril
