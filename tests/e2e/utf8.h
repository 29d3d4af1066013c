#pragma once
// UTF-8 to and from code points, for comparing screen rows cell by cell.

#include <string>
#include <string_view>

namespace kovril::e2e {

std::string to_utf8(std::u32string_view text);
// Expects well-formed UTF-8 (the tests' own literals).
std::u32string from_utf8(std::string_view text);

}  // namespace kovril::e2e
