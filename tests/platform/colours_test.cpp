#include "platform/terminal/colours.h"

#include <gtest/gtest.h>

#include <set>

namespace kovril {
namespace {

// Curses colour numbers, named as ANSI names them.
constexpr int black = 0, red = 1, green = 2, yellow = 3, blue = 4, magenta = 5, cyan = 6, white = 7;
constexpr int bright = 8;

TEST(Colours, ChoosePalette) {
  EXPECT_EQ(choose_palette(true, 256, 65536), Palette::Sixteen);  // xterm-256color, tmux-256color
  EXPECT_EQ(choose_palette(true, 16, 256), Palette::Sixteen);
  EXPECT_EQ(choose_palette(true, 8, 64), Palette::Eight);  // screen, linux, xterm
  EXPECT_EQ(choose_palette(true, 256, 64), Palette::Eight);  // too few pairs for 16 x 8
  EXPECT_EQ(choose_palette(true, 8, 32), Palette::Mono);
  EXPECT_EQ(choose_palette(false, 0, 0), Palette::Mono);
}

struct Case {
  int fg, bg;
  PairColours colours;  // ANSI
  bool bold, blink;
};

void check(const Case& c, Palette palette, const char* name) {
  const TextLook look = text_look(c.fg, c.bg, palette);
  EXPECT_EQ(pair_colours(look.pair, palette), c.colours) << name << " fg " << c.fg << " bg " << c.bg;
  EXPECT_EQ(look.bold, c.bold) << name << " fg " << c.fg << " bg " << c.bg;
  EXPECT_EQ(look.blink, c.blink) << name << " fg " << c.fg << " bg " << c.bg;
}

TEST(Colours, DosColoursOnSixteenColours) {
  const Case cases[] = {
      {7, 0, {white, black}, false, false},          {1, 0, {blue, black}, false, false},
      {4, 0, {red, black}, false, false},            {3, 0, {cyan, black}, false, false},
      {6, 0, {yellow, black}, false, false},         {0, 3, {black, cyan}, false, false},
      {0, 6, {black, yellow}, false, false},         {15, 1, {bright + white, blue}, false, false},
      {14, 4, {bright + yellow, red}, false, false}, {9, 0, {bright + blue, black}, false, false},
      {13, 5, {bright + magenta, magenta}, false, false}, {8, 0, {bright + black, black}, false, false},
      {16, 7, {black, white}, false, true},          {30, 2, {bright + yellow, green}, false, true},
  };
  for (const Case& c : cases) check(c, Palette::Sixteen, "sixteen");
}

TEST(Colours, BrightForegroundsBoldOnEightColours) {
  const Case cases[] = {
      {7, 0, {white, black}, false, false},  {15, 1, {white, blue}, true, false},
      {14, 4, {yellow, red}, true, false},   {12, 0, {red, black}, true, false},
      {8, 0, {black, black}, true, false},   {2, 6, {green, yellow}, false, false},
      {16, 3, {black, cyan}, false, true},   {31, 0, {white, black}, true, true},
  };
  for (const Case& c : cases) check(c, Palette::Eight, "eight");
}

TEST(Colours, EveryCombinationHasItsOwnPairInRange) {
  for (Palette palette : {Palette::Sixteen, Palette::Eight}) {
    const int foregrounds = palette == Palette::Sixteen ? 16 : 8;
    std::set<int> pairs;
    for (int fg = 0; fg < foregrounds; ++fg) {
      for (int bg = 0; bg < 8; ++bg) {
        const int pair = text_look(fg, bg, palette).pair;
        EXPECT_GE(pair, 0);
        EXPECT_LT(pair, pair_count(palette));
        pairs.insert(pair);
      }
    }
    EXPECT_EQ(static_cast<int>(pairs.size()), foregrounds * 8);
    // Pair 0 is what assume_default_colors sets: the DOS default.
    EXPECT_EQ(text_look(7, 0, palette).pair, 0);
    EXPECT_EQ(pair_colours(0, palette), (PairColours{white, black}));
  }
}

TEST(Colours, MonoShowsColouredBackgroundsReversed) {
  EXPECT_EQ(text_look(7, 0, Palette::Mono), (TextLook{0, false, false, false}));
  EXPECT_EQ(text_look(0, 3, Palette::Mono), (TextLook{0, false, false, true}));
  EXPECT_EQ(text_look(15, 1, Palette::Mono), (TextLook{0, true, false, true}));
  EXPECT_EQ(text_look(16, 7, Palette::Mono), (TextLook{0, false, true, true}));
}

TEST(Colours, SgrSequences) {
  struct SgrCase {
    int fg, bg;
    Palette palette;
    const char* expected;
  };
  const SgrCase cases[] = {
      {7, 0, Palette::Sixteen, "\033[0;37;40m"},   {1, 4, Palette::Sixteen, "\033[0;34;41m"},
      {14, 1, Palette::Sixteen, "\033[0;93;44m"},  {16, 7, Palette::Sixteen, "\033[0;5;30;47m"},
      {14, 1, Palette::Eight, "\033[0;1;33;44m"},  {8, 0, Palette::Eight, "\033[0;1;30;40m"},
      {7, 0, Palette::Mono, "\033[0m"},            {0, 3, Palette::Mono, "\033[0;7m"},
  };
  for (const SgrCase& c : cases) EXPECT_EQ(sgr(c.fg, c.bg, c.palette), c.expected) << "fg " << c.fg << " bg " << c.bg;
}

}  // namespace
}  // namespace kovril
