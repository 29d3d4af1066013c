#pragma once
// The pages of a report file as it was written, for the pages of the PDF:
// a form feed begins a page; CR LF, a lone LF or a lone CR ends a line; a
// Ctrl-Z ends the text, as in every file the program reads; a tab goes on
// to the next column of eight; every other byte is its code page 437
// character, in UTF-8.

#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"

namespace kovril {

using TextPage = std::vector<std::string>;  // its lines, UTF-8, without their ends

// A page without a line (the form feed that ends the file, or two in a
// row) is left out: it would be a blank sheet.
std::vector<TextPage> report_pages(std::string_view bytes);

}  // namespace kovril
