#pragma once
// The end of a description command (basin, hydrograph, idf): its files,
// made in memory, checked apart, written into the output folder, then its
// summary and the list of what was written on standard output.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "output/product_files.h"

namespace kovril {

// The first of `files` that would be written over one before it or over a
// file of `read`: its index and what it would be written over; nothing
// when they are all apart.
struct OutputClash {
  std::size_t index;
  std::string reason;  // "PATH would be written over OTHER"
};
std::optional<OutputClash> output_clash(const std::vector<std::string>& read, const std::vector<ProductFile>& files);

// Returns the exit status: 0 when every file is written; 1 when one cannot
// be (the message on `err`); 2 when the output folder cannot be made.
int write_command_outputs(const std::vector<ProductFile>& files, const std::vector<std::string>& summary,
                          const std::string& out_folder, std::FILE* out, std::FILE* err);

}  // namespace kovril
