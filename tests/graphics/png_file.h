#pragma once
// Indexed-colour PNG files of the graphics screen, for golden pictures: the
// pixels are EGA colour numbers under a 16-colour palette.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics_screen.h"

namespace kovril::test {

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row by row, EGA colour numbers
  // As read_png found them; write_png always writes the EGA palette.
  int bit_depth = 0;
  std::vector<Rgb> palette;
};

// write_png encodes with the program's own encoder (graphics/png_image.h).
// Throw std::runtime_error naming the file when it cannot be written or
// read, or is not a palette image.
void write_png(const std::string& path, const IndexedImage& image);
IndexedImage read_png(const std::string& path);

}  // namespace kovril::test
