#pragma once
// `kovril-batch basin POND.TOML [--out DIR] [--png]`: the stage/storage and
// stage/discharge files of a pond built from its description, with the
// table of its stages (STEM-basin.csv) and, asked for, the plot of its
// rating curves (STEM-basin.png); a summary on standard output.

#include <cstdio>
#include <string>

namespace kovril {

struct BasinOptions {
  std::string out_folder;  // empty: the description's folder
  bool png = false;
};

// Returns the exit status: 0 when the files are written; 1 when the
// description is refused (the message on `err` names the file, the line,
// the key and the reason, and nothing is written) or a file cannot be
// written; 2 when the output folder cannot be made.
int build_basin(const std::string& description, const BasinOptions& options, std::FILE* out, std::FILE* err);

}  // namespace kovril
