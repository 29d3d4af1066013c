#pragma once
// The character cells of the graphics screen's text: one glyph per code
// page 437 byte, 8 pixels wide, one byte per pixel row with the leftmost
// pixel in the top bit. The glyphs are made at build time from free console
// fonts (Terminus for the 14-line cells of the 350-line screens, Spleen for
// the 8-line cells of the 200-line screen).

#include <array>
#include <cstdint>

namespace kovril {

struct BitmapFont {
  static constexpr int width = 8;
  static constexpr int max_height = 14;
  int height = 0;
  std::array<std::array<std::uint8_t, max_height>, 256> glyphs{};
};

const BitmapFont& font_8x14();
const BitmapFont& font_8x8();

}  // namespace kovril
