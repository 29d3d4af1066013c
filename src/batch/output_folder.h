#pragma once
// The folder --out names, made with its parents when it is missing.

#include <cstdio>
#include <string>

namespace kovril {

// True when `folder` is empty (no --out) or exists now; otherwise false
// with "kovril-batch: cannot make the output folder ..." on `err`.
bool make_output_folder(const std::string& folder, std::FILE* err);

}  // namespace kovril
