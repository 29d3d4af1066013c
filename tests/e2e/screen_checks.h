#pragma once
// Assertions on the emulated screen in the program's own terms: rows as they
// should read and DOS colour numbers.

#include <termios.h>

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "terminal_session.h"

namespace kovril::e2e {

// DOS counts blue as bit 0 and red as bit 2, ANSI the other way round; the
// bright bit 3 is the same in both (DOS 6 brown is ANSI 3, DOS 4 red ANSI 1,
// DOS 1 blue ANSI 4).
constexpr int ansi_of_dos(int dos) {
  return (dos & 8) | ((dos & 1) << 2) | (dos & 2) | ((dos & 4) >> 2);
}

// How the terminal can show the 16 DOS foreground colours. On an 8-colour
// terminal a bright colour may come as its dark twin in bold, and light grey
// on black as the terminal's default colours.
enum class Palette { Sixteen, Eight };

inline constexpr int any_colour = -1;

struct Style {
  char letter;
  int fg;  // DOS colour number, or any_colour
  int bg;  // DOS colour number
};

// `picture` has one letter per cell from `column` on, naming a style of
// `legend`; a blank in the picture leaves that cell unchecked. A cell that
// holds a blank has its background checked only, since its foreground
// cannot be seen. A dark foreground in bold fails: terminals show it bright.
testing::AssertionResult row_styles(const TerminalSession& screen, int row, int column,
                                    std::string_view picture, const std::vector<Style>& legend,
                                    Palette palette = Palette::Sixteen);

// The whole row, `expected` filled with blanks to the screen's width.
testing::AssertionResult row_reads(const TerminalSession& screen, int row,
                                   std::string_view expected);
// Rows first, first + 1, ... as row_reads; names every row that differs.
testing::AssertionResult rows_read(const TerminalSession& screen, int first,
                                   const std::vector<std::string>& expected);
testing::AssertionResult text_at(const TerminalSession& screen, int row, int column,
                                 std::string_view expected);

// What a shell expects of the line when a program has ended: canonical
// input with echo, signal keys, CR read as NL, output processing.
testing::AssertionResult line_is_sane(const termios& modes);

std::string repeat(std::string_view text, int count);

}  // namespace kovril::e2e
