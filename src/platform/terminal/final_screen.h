#pragma once
// The screen the program ends on, written to the terminal's normal screen
// after curses has let go of it, so that it stays in the shell's scrollback.

#include <string>

#include "platform/console.h"
#include "platform/terminal/colours.h"
#include "platform/cp437.h"

namespace kovril {

// Clears the terminal, writes the rows up to the last one that is not blank
// (each without its trailing blanks) in their colours, and puts the cursor at
// the console's cursor position with the colours reset.
std::string final_screen_bytes(const Console& screen, Palette palette, const GlyphTable& glyphs);

}  // namespace kovril
