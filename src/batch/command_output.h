#pragma once
// The end of a description command (hydrograph, idf): its files, made in
// memory, written into the output folder, then its summary and the list of
// what was written on standard output.

#include <cstdio>
#include <string>
#include <vector>

#include "batch/product_files.h"

namespace kovril {

// Returns the exit status: 0 when every file is written; 1 when one cannot
// be (the message on `err`); 2 when the output folder cannot be made.
int write_command_outputs(const std::vector<ProductFile>& files, const std::vector<std::string>& summary,
                          const std::string& out_folder, std::FILE* out, std::FILE* err);

}  // namespace kovril
