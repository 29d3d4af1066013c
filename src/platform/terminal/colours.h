#pragma once
// DOS text colours on a curses terminal. DOS numbers its colours blue first
// (1 blue, 4 red), ANSI red first (1 red, 4 blue); DOS 8..15 are the bright
// twins of 0..7 and a foreground of 16..31 blinks in colour fg - 16.

#include <string>

namespace kovril {

// What the terminal offers: 16 colours (bright ones as colours 8..15), 8
// colours (bright foregrounds drawn bold), or none.
enum class Palette { Sixteen, Eight, Mono };

Palette choose_palette(bool has_colours, int colours, int pairs);

// How one DOS foreground/background shows.
struct TextLook {
  int pair = 0;  // curses colour pair
  bool bold = false;
  bool blink = false;
  bool reverse = false;  // Mono only: a coloured background
  bool operator==(const TextLook&) const = default;
};
TextLook text_look(int foreground, int background, Palette palette);

// The colour pairs a palette uses are 0..pair_count - 1; pair 0 is light grey
// on black, the DOS default, which curses takes from assume_default_colors.
struct PairColours {
  int foreground;  // ANSI (curses COLOR_*) numbers
  int background;
  bool operator==(const PairColours&) const = default;
};
int pair_count(Palette palette);
PairColours pair_colours(int pair, Palette palette);

// The ANSI SGR sequence that selects a DOS colour, for writing outside curses.
std::string sgr(int foreground, int background, Palette palette);

}  // namespace kovril
