#pragma once
// The graphics screen made fit for a terminal: as a sixel image of a
// chosen size, or as character cells of braille dots with the texts as
// characters, for terminals without pixels.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics_screen.h"

namespace kovril {

// The colour indices of the screen resized to width x height. A pixel made
// from several takes the colour most of them have that is not 0, so thin
// lines survive a smaller size; a larger size repeats pixels.
std::vector<std::uint8_t> resized_pixels(const GraphicsScreen& screen, int width, int height);

// A sixel image (DCS q ... ST) of the screen at width x height pixels, in
// the 16 EGA colours, made by libsixel; empty when libsixel fails.
std::string sixel_image(const GraphicsScreen& screen, int width, int height);

// One character cell of the 80 x 25 picture.
struct PictureCell {
  char32_t ch = U' ';
  std::uint8_t colour = 0;  // EGA colour number, 0 for a blank cell
  bool operator==(const PictureCell&) const = default;
};

// Row by row, 80 cells a row. A cell where text was written shows that
// character (code page 437 translated to Unicode); any other cell shows the
// braille pattern of its pixels, 2 x 4 dots of 4 pixels by a quarter of the
// cell's height, a dot where any pixel is lit, in the colour most of the
// cell's lit pixels have.
std::vector<PictureCell> braille_picture(const GraphicsScreen& screen);

}  // namespace kovril
