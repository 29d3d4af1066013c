#pragma once
// Code page 437, the character set of the DOS text screen, and its Unicode
// twins: cells are shown as Unicode, typed characters come back as bytes.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kovril {

// The character a code page 437 byte shows on the screen. Bytes 1..31 and 127
// are the screen's graphic symbols (not control codes); 0 shows as a blank.
char32_t cp437_to_unicode(std::uint8_t byte);

// The byte a typed character stands for; nothing when code page 437 lacks it.
std::optional<std::uint8_t> unicode_to_cp437(char32_t ch);

// Each byte's screen character encoded in UTF-8.
using GlyphTable = std::array<std::string, 256>;
GlyphTable utf8_glyphs();

// Code page 437 text (a job description, a file name) in UTF-8, each byte
// its screen character.
std::string utf8_of_cp437(std::string_view text);

// For terminals without Unicode: the curses line-drawing letter (the key of
// ACS_HLINE and its kin, 'q' for a horizontal line) a byte is drawn with, or 0
// when it has none; then the plain ASCII character, '?' for the rest.
char cp437_acs_letter(std::uint8_t byte);
char cp437_ascii(std::uint8_t byte);

}  // namespace kovril
