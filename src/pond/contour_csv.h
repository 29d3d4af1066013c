#pragma once
// Contours as a CAD program exports them: a CSV file of a stage (ft) and an
// area (sq ft) a row.
//
// Fields are separated by commas and may be quoted (RFC 4180); lines end in
// CR LF or LF; blank lines and a UTF-8 byte order mark are skipped. A first
// row that is not numbers is a header, and must be one of words (no field a
// number, one at least with a letter): its columns whose names hold "stage"
// or "elev", and "area" (either case), are read, and the first two columns
// when it names neither. Without a header the first two columns are read.
// No row may hold more fields than the header, or than two without one.

#include <string>
#include <string_view>
#include <vector>

#include "pond/pond_storage.h"

namespace kovril {

// Throws FileError naming `file` and the line.
std::vector<Contour> parse_contour_csv(std::string_view text, const std::string& file);

// Why `contours[i]` cannot follow the contours before it: an area below 0
// or a stage that does not rise; empty when it can.
std::string contour_fault(const std::vector<Contour>& contours, std::size_t i);

}  // namespace kovril
