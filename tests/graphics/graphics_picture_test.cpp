// The graphics screen as the terminal shows it: braille cells and sixel
// images.

#include <gtest/gtest.h>
#include <sixel.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/plot_fixture.h"
#include "platform/terminal/graphics_picture.h"

namespace kovril::test {
namespace {

const PictureCell& cell(const std::vector<PictureCell>& cells, int row, int column) {
  return cells.at(static_cast<std::size_t>((row - 1) * 80 + column - 1));
}

TEST(BraillePicture, DotsStandForTheLitPartsOfEachCell) {
  struct Case {
    GraphicsMode mode;
    float x0, y0, x1, y1;  // a line inside the cell at row 2, column 3
    char32_t expected;
    std::uint8_t colour;  // of colour 10
  };
  // The cell at row 2, column 3 starts at x 16 and y 14 (EGA) or 8 (CGA);
  // its dots are 4 pixels wide and a quarter of the cell high.
  const Case cases[] = {
      {GraphicsMode::Ega, 16, 14, 23, 14, U'\u2809', 10},  // top row: dots 1 and 4
      {GraphicsMode::Ega, 16, 14, 16, 27, U'\u2847', 10},  // left column: dots 1, 2, 3, 7
      {GraphicsMode::Ega, 23, 27, 23, 27, U'\u2880', 10},  // bottom right pixel: dot 8
      {GraphicsMode::Ega, 20, 20, 20, 20, U'\u2810', 10},  // y 20, in the second quarter (17..20): dot 5
      {GraphicsMode::Cga, 16, 8, 23, 15, U'\u28A3', 15},  // a diagonal: dots 1, 2 on the left, 6, 8 on the right
  };
  for (const Case& c : cases) {
    GraphicsScreen screen;
    screen.set_mode(c.mode);
    screen.line(c.x0, c.y0, c.x1, c.y1, 10);
    const std::vector<PictureCell> cells = braille_picture(screen);
    ASSERT_EQ(cells.size(), 2000u);
    EXPECT_EQ(static_cast<std::uint32_t>(cell(cells, 2, 3).ch), static_cast<std::uint32_t>(c.expected))
        << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    EXPECT_EQ(cell(cells, 2, 3).colour, c.colour);
    EXPECT_EQ(cell(cells, 2, 4), PictureCell{});
    EXPECT_EQ(cell(cells, 1, 3), PictureCell{});
  }
}

TEST(BraillePicture, TextsShowAsCharactersInTheirColourAndTheCellTakesTheMainColour) {
  GraphicsScreen screen;
  screen.set_mode(GraphicsMode::Ega);
  screen.line(0, 100, 639, 100, 3);
  screen.color(6);
  screen.locate(8, 1);  // y 98..111, over the line
  screen.print("7.1 \x18");
  screen.line(8 * 40, 0, 8 * 40, 13, 9);  // row 1, column 41: 14 blue pixels
  screen.line(8 * 40 + 4, 5, 8 * 40 + 6, 5, 4);  // and 3 red ones
  const std::vector<PictureCell> cells = braille_picture(screen);
  EXPECT_EQ(cell(cells, 8, 1), (PictureCell{U'7', 6}));
  EXPECT_EQ(cell(cells, 8, 3), (PictureCell{U'1', 6}));
  EXPECT_EQ(cell(cells, 8, 5), (PictureCell{U'\u2191', 6}));  // code page 437 byte 24
  // A blank written over the line rubbed it out: nothing to show.
  EXPECT_EQ(cell(cells, 8, 4), PictureCell{});
  EXPECT_EQ(cell(cells, 8, 6).colour, 3);
  EXPECT_EQ(cell(cells, 1, 41).colour, 9);
}

TEST(ResizedPixels, ThinLinesSurviveASmallerPictureAndALargerOneRepeatsPixels) {
  GraphicsScreen screen;
  screen.set_mode(GraphicsMode::Ega);
  screen.line(0, 20, 639, 20, 7);   // one line high
  screen.line(81, 0, 81, 349, 3);   // one column wide
  const std::vector<std::uint8_t> smaller = resized_pixels(screen, 480, 312);
  int lit_rows = 0;
  for (int y = 0; y < 312; ++y) lit_rows += smaller[static_cast<std::size_t>(y * 480 + 200)] == 7;
  EXPECT_EQ(lit_rows, 1);
  int lit_columns = 0;
  for (int x = 0; x < 480; ++x) lit_columns += smaller[static_cast<std::size_t>(300 * 480 + x)] == 3;
  EXPECT_EQ(lit_columns, 1);
  const std::vector<std::uint8_t> larger = resized_pixels(screen, 1280, 700);
  EXPECT_EQ(larger[static_cast<std::size_t>(40 * 1280 + 5)], 7);
  EXPECT_EQ(larger[static_cast<std::size_t>(41 * 1280 + 5)], 7);
  EXPECT_EQ(larger[static_cast<std::size_t>(42 * 1280 + 5)], 0);
  EXPECT_EQ(larger[static_cast<std::size_t>(500 * 1280 + 162)], 3);
  EXPECT_EQ(larger[static_cast<std::size_t>(500 * 1280 + 163)], 3);
  EXPECT_EQ(larger[static_cast<std::size_t>(500 * 1280 + 164)], 0);
}

// Decodes a sixel image into EGA colour numbers, each decoded colour taken
// as the nearest of the 16.
IndexedImage decode_sixel(const std::string& image) {
  unsigned char* pixels = nullptr;
  unsigned char* palette = nullptr;
  int width = 0, height = 0, colours = 0;
  std::string bytes = image;
  const SIXELSTATUS status = sixel_decode_raw(reinterpret_cast<unsigned char*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &pixels, &width, &height, &palette,
                                              &colours, nullptr);
  IndexedImage decoded;
  if (SIXEL_FAILED(status)) return decoded;
  std::vector<std::uint8_t> nearest(static_cast<std::size_t>(colours));
  for (int i = 0; i < colours; ++i) {
    int best = 0, best_distance = 1 << 30;
    for (int e = 0; e < 16; ++e) {
      const Rgb& rgb = ega_palette()[static_cast<std::size_t>(e)];
      const int dr = palette[3 * i] - rgb.red, dg = palette[3 * i + 1] - rgb.green, db = palette[3 * i + 2] - rgb.blue;
      const int distance = dr * dr + dg * dg + db * db;
      if (distance < best_distance) best = e, best_distance = distance;
    }
    nearest[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(best);
  }
  decoded.width = width;
  decoded.height = height;
  for (int i = 0; i < width * height; ++i) decoded.pixels.push_back(nearest.at(pixels[i]));
  std::free(pixels);
  std::free(palette);
  return decoded;
}

TEST_F(PlotTest, SixelImagesDecodeToThePixelsTheyWereMadeFrom) {
  struct Case {
    int item;
    float display;
    int width, height;
  };
  const Case cases[] = {{4, 1, 640, 350}, {1, 3, 640, 200}, {4, 1, 480, 312}, {2, 2, 1280, 700}};
  ctx.inputs.max_release_rate_value = 5;
  for (const Case& c : cases) {
    plot(c.item, c.display, fixture_run());
    const std::string image = sixel_image(screen, c.width, c.height);
    ASSERT_TRUE(image.starts_with("\033P")) << c.width;
    EXPECT_TRUE(image.ends_with("\033\\")) << c.width;
    const IndexedImage decoded = decode_sixel(image);
    ASSERT_EQ(decoded.width, c.width);
    ASSERT_EQ(decoded.height, c.height);
    EXPECT_TRUE(decoded.pixels == resized_pixels(screen, c.width, c.height)) << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace kovril::test
