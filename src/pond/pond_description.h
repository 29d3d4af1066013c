#pragma once
// The description of a pond (a TOML file, in ft, sq ft and cfs): its name,
// the two basin files to write, the stage step, its storage (contours, a
// contours CSV file or a trapezoid) and its outlets. Reading it checks
// every value; a description that cannot be built is refused with the file,
// the line, the key and the reason.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pond/pond_outlets.h"
#include "pond/pond_storage.h"
#include "project/toml_keys.h"
#include "platform/run_time_error.h"

namespace kovril {


struct PondDescription {
  std::string file;             // the description, as named
  std::string name;             // default: the file's name without its extension
  std::string stage_storage;    // as written, default STEM.STO
  std::string stage_discharge;  // as written, default STEM.DIS
  std::optional<double> step;   // ft; none for the default
  PondStorage storage;
  std::vector<Outlet> outlets;  // at least one
  std::map<std::string, int> lines;  // the line of each top-level key given
  std::vector<std::string> read;     // the files read: the description and its contours CSV file
  // What a designer would question, told as the refusals are ("FILE: line
  // N: KEY: REASON"): an orifice or riser diameter above 10 ft, a weir
  // longer than 200 ft, likely typed in inches.
  std::vector<std::string> warnings;

  // The line of a top-level key, 0 when it was not given.
  int line_of(const std::string& key) const;
};

// Reads and checks the description `path`; throws FileError. The values it
// checks: every number finite, sizes and coefficients above 0, an orifice
// coefficient at most 1, contractions 0 to 2, a v-notch angle between 0 and
// 180 degrees, contours rising with areas of 0 or more, every invert and
// crest from the bottom to below the top, a step and the pond's bottom and
// top of at most three decimals, outlet names unique.
PondDescription read_pond_description(const std::string& path, const InputPlace& input_place);

// The same keys from a table of another description (a site's [pond]):
// `stem` names the basin files by default, `prefix` ("pond.") goes before
// every key a message names, and `read` lists only the files it read
// beyond `path`. The caller refuses unknown keys.
PondDescription read_pond_table(const toml::table& table, const std::string& path, const std::string& stem,
                                const InputPlace& input_place, const std::string& prefix, const ReadText& read_text = {});

// The same checks on a description already read: `text` is the file
// `path`, and its contours CSV file is read by `read_text` (empty: from the
// disk).
PondDescription parse_pond_description(const std::string& text, const std::string& path,
                                       const InputPlace& input_place, const ReadText& read_text);

// How the messages name the outlet `index` (from 0) of a type:
// "outlet 2 (weir)".
std::string outlet_key(std::size_t index, const std::string& type);

}  // namespace kovril
