#pragma once
// PC Screen Font files (versions 1 and 2, as the Linux console loads them,
// gzip-compressed or not): the glyph bitmaps and which Unicode characters
// each glyph shows. Used only by the font generator at build time.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kovril::font {

struct PsfFont {
  int width = 0;   // pixels
  int height = 0;  // pixels, one row per byte group
  int row_bytes = 0;
  std::vector<std::vector<std::uint8_t>> glyphs;  // row_bytes * height each, leftmost pixel in the top bit
  std::map<char32_t, std::size_t> glyph_of;       // Unicode character -> glyph
};

// Throws std::runtime_error naming the file when it cannot be read or is
// not a PSF font with a Unicode table.
PsfFont read_psf(const std::string& path);

}  // namespace kovril::font
