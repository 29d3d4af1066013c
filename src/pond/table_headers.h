#pragma once
// The table headers of a pond description, read from its text: what the
// TOML parser tells of a table given twice ("cannot redefine existing table")
// is turned into what the writer of the description meant.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovril {

// A "[name]" or "[[name]]" that begins a line (blanks before it allowed).
struct TableHeader {
  int line;          // from 1
  std::string name;  // blanks around it dropped
  bool array;        // [[name]]
};

// The headers of `text`, in order; lines inside multi-line strings are not
// headers.
std::vector<TableHeader> table_headers(std::string_view text);

// Where the parser stopped at line `error_line` on a header of "outlet" or
// "storage" given again: the line to name and what to say. None for any other
// error, which the parser's own words tell.
struct HeaderFault {
  int line;
  std::string reason;
};
std::optional<HeaderFault> header_fault(std::string_view text, int error_line);

// What a single [outlet] table is told.
inline constexpr const char* outlet_array_reason = "write each outlet as [[outlet]] (an array of tables)";

}  // namespace kovril
