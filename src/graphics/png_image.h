#pragma once
// PNG pictures of the graphics screen, made in memory so that the caller
// can write the file in one piece: a 4-bit palette image whose palette is
// the 16 EGA colours, each pixel its EGA colour number.

#include <cstdint>
#include <span>
#include <string>

#include "platform/graphics_screen.h"

namespace kovril {

// Also true-colour pictures, such as the design report's figures drawn for
// print, with the resolution they are meant to be printed at.

// The screen's width() x height() pixels. Throws std::invalid_argument when
// the screen is in text mode (it has no pixels then).
std::string png_bytes(const GraphicsScreen& screen);

// `pixels` row by row, colour numbers 0..15. Throws std::invalid_argument
// when their count is not width x height or one is above 15, and
// std::runtime_error with libpng's reason when libpng refuses the image
// (a width or height of 0 or beyond its limits).
std::string png_bytes(int width, int height, std::span<const std::uint8_t> pixels);

// `rgb` row by row, three bytes a pixel (red, green, blue), to be printed at
// `dpi` dots an inch (written as the PNG's pixels a metre, rounded).
// Throws std::invalid_argument when the bytes are not width x height x 3
// or `dpi` is not above 0, and std::runtime_error as the palette picture.
std::string png_rgb_bytes(int width, int height, std::span<const std::uint8_t> rgb, double dpi);

}  // namespace kovril
