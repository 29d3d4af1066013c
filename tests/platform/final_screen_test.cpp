#include "platform/terminal/final_screen.h"

#include <gtest/gtest.h>

namespace kovril {
namespace {

const std::string clear = "\033[H\033[2J";
const std::string grey = "\033[0;37;40m";
const std::string reset = "\033[0m";

TEST(FinalScreen, ExitScreenLeavesTheBannerAndTheCursorOnRowTwo) {
  Console screen;
  screen.color(14, 1);
  screen.clear();  // what was on the screen before the exit
  screen.color(7, 0);
  screen.clear();
  screen.print("K O V R I L  v1.01 ");
  screen.print(repeat(254, 1));
  screen.print_line(" ");
  EXPECT_EQ(final_screen_bytes(screen, Palette::Sixteen, utf8_glyphs()),
            clear + grey + "K O V R I L  v1.01 \xE2\x96\xA0" + reset + "\033[2;1H" + reset);
}

TEST(FinalScreen, RowsInTheirColoursUpToTheLastNonBlankRow) {
  Console screen;
  screen.locate(1, 1);
  screen.print(repeat(218, 1) + repeat(196, 2));
  screen.color(0, 3);
  screen.print(" ");  // a coloured blank at the end of a row is kept
  screen.color(7, 0);
  screen.locate(3, 3);
  screen.color(15, 4);
  screen.print("Hi");
  screen.color(7, 0);
  screen.print("  ");  // blank on black: trimmed
  screen.locate(3, 4);
  EXPECT_EQ(final_screen_bytes(screen, Palette::Sixteen, utf8_glyphs()),
            clear + grey + "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x80" + "\033[0;30;46m " + reset + "\r\n" +
                "\r\n" + grey + "  " + "\033[0;97;41mHi" + reset + "\033[3;4H" + reset);
}

TEST(FinalScreen, BlankScreenOnlyPlacesTheCursor) {
  Console screen;
  GlyphTable narrow;
  for (std::size_t i = 0; i < narrow.size(); ++i) narrow[i] = "?";
  EXPECT_EQ(final_screen_bytes(screen, Palette::Eight, narrow), clear + "\033[1;1H" + reset);
}

TEST(FinalScreen, UsesTheGivenCharactersAndPalette) {
  Console screen;
  screen.color(12, 0);
  screen.print(repeat(179, 1) + "A");
  GlyphTable glyphs;
  for (std::size_t i = 0; i < glyphs.size(); ++i) glyphs[i] = std::string(1, static_cast<char>(i));
  glyphs[179] = "\016x\017";  // the line set in and out around 'x'
  EXPECT_EQ(final_screen_bytes(screen, Palette::Eight, glyphs),
            clear + "\033[0;1;31;40m\016x\017A" + reset + "\033[1;3H" + reset);
}

}  // namespace
}  // namespace kovril
