#pragma once
// `kovril-batch hydrograph AREA.TOML [--out DIR] [--json] [--png] [--svg]`:
// the NRCS runoff hydrograph of each storm of a drainage area: per storm
// STEM-STORM-hydrograph.csv and the hydrograph file of the detention basin
// form, STEM-STORM.HYD; asked for, STEM.json and the figures
// STEM-STORM-hydrograph.png and .svg; a summary on standard output.

#include <cstdio>
#include <string>

namespace kovril {

struct HydrographOptions {
  std::string out_folder;  // empty: the description's folder
  bool json = false;
  bool png = false;
  bool svg = false;
};

// Returns the exit status: 0 when the files are written; 1 when the
// description is refused (the message on `err` names the file, the line,
// the key and the reason, and nothing is written) or a file cannot be
// written; 2 when the output folder cannot be made.
int build_hydrographs(const std::string& description, const HydrographOptions& options, std::FILE* out, std::FILE* err);

}  // namespace kovril
