#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/graphics_screen.h"
#include "platform/run_time_error.h"

namespace kovril {
namespace {

int lit_count(const GraphicsScreen& screen) {
  int lit = 0;
  for (std::uint8_t p : screen.pixels()) lit += p != 0;
  return lit;
}

TEST(GraphicsScreen, PointsRoundToTheNearestPixelWithHalvesToEven) {
  struct Case {
    float x, y;
    int px, py;
  };
  const Case cases[] = {
      {10.4f, 20.6f, 10, 21}, {10.5f, 20.5f, 10, 20}, {11.5f, 21.5f, 12, 22},
      {0.5f, 1.5f, 0, 2},     {171.428f, 11.43f, 171, 11}, {-0.5f, 3.49f, 0, 3},
  };
  for (const Case& c : cases) {
    GraphicsScreen screen;
    screen.set_mode(GraphicsMode::Ega);
    screen.pset(c.x, c.y, 9);
    EXPECT_EQ(screen.pixel(c.px, c.py), 9) << c.x << ", " << c.y;
    EXPECT_EQ(lit_count(screen), 1) << c.x << ", " << c.y;
  }
}

TEST(GraphicsScreen, EachLineStartsWhereTheLastEnded) {
  GraphicsScreen screen;
  screen.set_mode(GraphicsMode::Ega);
  screen.pset(10, 10, 7);
  screen.line_to(20, 10);       // foreground, 15 after set_mode
  screen.line_to(20.4f, 15, 4);  // on from (20, 10)
  screen.line(30, 30, 34, 32, 2);
  screen.line_to(34, 30, 3);  // on from (34, 32), not from (20, 15)
  for (int x = 11; x <= 20; ++x) EXPECT_EQ(screen.pixel(x, 10), x == 20 ? 4 : 15) << x;
  EXPECT_EQ(screen.pixel(10, 10), 15);  // the line went over the point
  for (int y = 11; y <= 15; ++y) EXPECT_EQ(screen.pixel(20, y), 4) << y;
  EXPECT_EQ(screen.pixel(30, 30), 2);
  EXPECT_EQ(screen.pixel(34, 30), 3);
  EXPECT_EQ(screen.pixel(34, 31), 3);
  EXPECT_EQ(screen.pixel(34, 32), 3);
  // A diagonal of 4 by 2 has one pixel per column, ends included.
  int diagonal = 0;
  for (int x = 30; x <= 33; ++x)
    for (int y = 30; y <= 32; ++y) diagonal += screen.pixel(x, y) == 2;
  EXPECT_EQ(diagonal, 4);
  EXPECT_EQ(lit_count(screen), 11 + 5 + 5 + 2);
}

TEST(GraphicsScreen, LinesOffTheScreenDrawOnlyTheirVisiblePart) {
  GraphicsScreen screen;
  screen.set_mode(GraphicsMode::Cga);
  screen.line(-100, 5, 700, 5, 1);
  EXPECT_EQ(lit_count(screen), 640);
  screen.line_to(5, -300);  // from (700, 5), wholly above the top
  EXPECT_EQ(lit_count(screen), 640);
  screen.line_to(700, 100);  // from (5, -300) into sight
  EXPECT_GT(lit_count(screen), 640);
}

// Vertical and horizontal lines light every pixel from end to end, in
// either direction, and only those on the screen; the last point is the end
// given, on the screen or not.
TEST(GraphicsScreen, StraightLinesLightEveryPixelBetweenTheirEnds) {
  struct Case {
    const char* name;
    int x1, y1, x2, y2;
    int left, top, right, bottom;  // the pixels lit, a rectangle one pixel wide or high
  };
  const Case cases[] = {
      {"down", 81, 40, 81, 299, 81, 40, 81, 299},
      {"up", 81, 299, 81, 40, 81, 40, 81, 299},
      {"right", 80, 20, 630, 20, 80, 20, 630, 20},
      {"left", 630, 300, 80, 300, 80, 300, 630, 300},
      {"one pixel", 5, 7, 5, 7, 5, 7, 5, 7},
      {"through the top and the bottom", 639, -50, 639, 400, 639, 0, 639, 349},
      {"through the left and the right", 700, 0, -3, 0, 0, 0, 639, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GraphicsScreen screen;
    screen.set_mode(GraphicsMode::Ega);
    const auto at = [](int v) { return static_cast<float>(v); };
    screen.line(at(c.x1), at(c.y1), at(c.x2), at(c.y2), 3);
    for (int x = c.left - 1; x <= c.right + 1; ++x)
      for (int y = c.top - 1; y <= c.bottom + 1; ++y)
        EXPECT_EQ(screen.pixel(x, y), x >= c.left && x <= c.right && y >= c.top && y <= c.bottom ? 3 : 0)
            << x << ", " << y;
    EXPECT_EQ(lit_count(screen), (c.right - c.left + 1) * (c.bottom - c.top + 1));
    screen.line_to(at(c.x2 + 1), at(c.y2 + 1), 4);
    const bool seen = c.x2 + 1 >= 0 && c.x2 + 1 < 640 && c.y2 + 1 >= 0 && c.y2 + 1 < 350;
    EXPECT_EQ(screen.pixel(c.x2 + 1, c.y2 + 1), seen ? 4 : 0) << "on from the end";
  }
  // Wholly off the screen on each side.
  GraphicsScreen screen;
  screen.set_mode(GraphicsMode::Cga);
  screen.line(-1, 10, -1, 20);
  screen.line(640, 10, 640, 20);
  screen.line(10, -1, 20, -1);
  screen.line(10, 200, 20, 200);
  EXPECT_EQ(lit_count(screen), 0);
}

TEST(GraphicsScreen, TwoColourScreensDrawEveryColourButZeroAsTheForeground) {
  struct Case {
    GraphicsMode mode;
    int height;
    std::uint8_t drawn_9, drawn_13;
  };
  const Case cases[] = {
      {GraphicsMode::Ega, 350, 9, 13},
      {GraphicsMode::EgaMono, 350, 15, 15},
      {GraphicsMode::Cga, 200, 15, 15},
  };
  for (const Case& c : cases) {
    GraphicsScreen screen;
    screen.set_mode(c.mode);
    EXPECT_EQ(screen.height(), c.height);
    EXPECT_EQ(screen.foreground(), 15);
    screen.pset(1, 1, 9);
    screen.pset(2, 2, 13);
    screen.line(0, 1, 3, 1, 0);  // colour 0 rubs out
    EXPECT_EQ(screen.pixel(2, 2), c.drawn_13) << static_cast<int>(c.mode);
    EXPECT_EQ(screen.pixel(1, 1), 0);
    screen.color(9);
    EXPECT_EQ(screen.foreground(), c.drawn_9);
  }
}

TEST(GraphicsScreen, TextCellsAreOpaqueGlyphsOnTheCharacterGrid) {
  struct Case {
    GraphicsMode mode;
    int cell_height;
    std::uint8_t ink;   // of colour 14
    std::uint8_t fill;  // of colour 2
  };
  for (const Case& c : {Case{GraphicsMode::Ega, 14, 14, 2}, Case{GraphicsMode::Cga, 8, 15, 15}}) {
    GraphicsScreen screen;
    screen.set_mode(c.mode);
    const int top = 24 * c.cell_height;  // row 25
    const int left = 72 * 8;             // column 73
    for (int y = top - 2; y < top + c.cell_height + 2; ++y) screen.line(left - 2, static_cast<float>(y), 639, static_cast<float>(y), 2);
    screen.color(14);
    screen.locate(25, 73);
    screen.print("HX");
    int lit = 0;
    for (int y = top; y < top + c.cell_height; ++y) {
      for (int x = left; x < left + 16; ++x) {
        const int p = screen.pixel(x, y);
        EXPECT_TRUE(p == 0 || p == c.ink) << x << ", " << y;
        lit += p == c.ink;
      }
    }
    EXPECT_GT(lit, 10);
    // Outside the two cells the filling stays.
    EXPECT_EQ(screen.pixel(left - 1, top), c.fill);
    EXPECT_EQ(screen.pixel(left + 16, top), c.fill);
    EXPECT_EQ(screen.pixel(left, top - 1), c.fill);
    EXPECT_EQ(screen.text_at(25, 73), (GraphicsText{'H', c.ink}));
    EXPECT_EQ(screen.text_at(25, 74), (GraphicsText{'X', c.ink}));
    EXPECT_EQ(screen.text_at(25, 75), (GraphicsText{}));
  }
}

TEST(GraphicsScreen, GlyphsDifferAndABlankIsEmpty) {
  GraphicsScreen screen;
  screen.set_mode(GraphicsMode::Ega);
  screen.locate(1, 1);
  screen.print("O0 ");
  const auto cell = [&](int column) {
    std::string bits;
    for (int y = 0; y < 14; ++y)
      for (int x = (column - 1) * 8; x < column * 8; ++x) bits += screen.pixel(x, y) ? '#' : '.';
    return bits;
  };
  EXPECT_NE(cell(1), cell(2));  // O and zero are told apart
  EXPECT_EQ(cell(3), std::string(8 * 14, '.'));
}

TEST(GraphicsScreen, TextGoesOnAtTheNextRowAndStopsAtTheBottom) {
  GraphicsScreen screen;
  screen.set_mode(GraphicsMode::Ega);
  screen.locate(24, 79);
  screen.print("ABCD");
  EXPECT_EQ(screen.text_at(24, 80).ch, 'B');
  EXPECT_EQ(screen.text_at(25, 1).ch, 'C');
  screen.locate(25, 79);
  screen.print("EFGH");  // G and H would be below the last row
  EXPECT_EQ(screen.text_at(25, 80).ch, 'F');
  EXPECT_EQ(screen.text_at(25, 1).ch, 'C');
}

TEST(GraphicsScreen, ClearingAndSwitchingModesEraseEverything) {
  GraphicsScreen screen;
  screen.set_mode(GraphicsMode::Ega);
  screen.color(6);
  screen.line(0, 0, 639, 349);
  screen.locate(3, 3);
  screen.print("Q");
  const std::uint64_t before = screen.version();
  screen.clear();
  EXPECT_GT(screen.version(), before);
  EXPECT_EQ(lit_count(screen), 0);
  EXPECT_EQ(screen.text_at(3, 3), GraphicsText{});
  EXPECT_EQ(screen.foreground(), 6);  // clearing keeps the colour
  screen.set_mode(GraphicsMode::Text);
  EXPECT_TRUE(screen.pixels().empty());
}

TEST(GraphicsScreen, RaisesTheErrorsOfTheOldGraphicsStatements) {
  struct Case {
    const char* what;
    GraphicsMode mode;
    std::function<void(GraphicsScreen&)> act;
    ErrorCode code;
  };
  const Case cases[] = {
      {"a line on the text screen", GraphicsMode::Text, [](GraphicsScreen& s) { s.line(0, 0, 1, 1); },
       ErrorCode::InvalidArgument},
      {"text on the text screen", GraphicsMode::Text, [](GraphicsScreen& s) { s.locate(1, 1); },
       ErrorCode::InvalidArgument},
      {"a coordinate beyond 32767", GraphicsMode::Ega, [](GraphicsScreen& s) { s.pset(1, 32767.6f, 1); },
       ErrorCode::Overflow},
      {"a coordinate below -32768", GraphicsMode::Ega, [](GraphicsScreen& s) { s.line_to(-40000, 0); },
       ErrorCode::Overflow},
      {"row 0", GraphicsMode::Ega, [](GraphicsScreen& s) { s.locate(0, 1); }, ErrorCode::InvalidArgument},
      {"row 26", GraphicsMode::Cga, [](GraphicsScreen& s) { s.locate(26, 1); }, ErrorCode::InvalidArgument},
      {"column 81", GraphicsMode::Ega, [](GraphicsScreen& s) { s.locate(1, 81); }, ErrorCode::InvalidArgument},
      {"colour 16", GraphicsMode::EgaMono, [](GraphicsScreen& s) { s.color(16); }, ErrorCode::InvalidArgument},
  };
  for (const Case& c : cases) {
    GraphicsScreen screen;
    screen.set_mode(c.mode);
    try {
      c.act(screen);
      ADD_FAILURE() << c.what << " raised nothing";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.code(), c.code) << c.what;
    }
  }
}

}  // namespace
}  // namespace kovril
