#pragma once
// `kovril-batch idf RAIN.TOML [--out DIR] [--png]`: an intensity/duration
// curve file per [[curve]] of the description, from an IDF equation or a
// NOAA Atlas 14 precipitation-frequency file, at whole-minute durations on
// whose straight lines the source is kept within 0.5 %; asked for, the
// curves on log axes as STEM-idf.png; a summary on standard output.

#include <cstdio>
#include <string>

namespace kovril {

struct IdfOptions {
  std::string out_folder;  // empty: the description's folder
  bool png = false;
};

// Returns the exit status as build_basin does: 0 written, 1 refused (nothing
// written) or a file not written, 2 when the output folder cannot be made.
int build_idf_curves(const std::string& description, const IdfOptions& options, std::FILE* out, std::FILE* err);

}  // namespace kovril
