#pragma once
// What the fuzz targets of the file readers share: the input as a file read
// into memory, as InputFile hands the readers a file once it has checked it,
// and the check that makes a broken expectation a fault.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "project/text_input.h"

namespace kovril::fuzz {

// Aborting is how a fuzz target reports a fault.
inline void expect(bool condition) {
  if (!condition) std::abort();
}

// The bytes as the file `name`.
inline TextInput file_of(const std::uint8_t* data, std::size_t size, const std::string& name) {
  return TextInput(std::string(reinterpret_cast<const char*>(data), size), name);
}

}  // namespace kovril::fuzz
