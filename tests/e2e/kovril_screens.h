#pragma once
// The screens of KOVRIL as a user sees them in a terminal: the program's
// launch, whole rows as text, and colour pictures of the bars.

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "screen_checks.h"
#include "terminal_session.h"

namespace kovril::e2e {

Launch kovril(int rows = 25, int columns = 80, std::string term = "xterm-256color");

// The letters of the colour pictures:
//   l light grey on black   w white on black   c white on cyan
//   k black on brown        y white on brown   g dark grey on brown
//   b anything on brown (title text the program may choose)
const std::vector<Style>& legend();
std::string_view title_bar_picture();
std::string_view menu_key_bar_picture();

// Rows 2 to 25.
std::vector<std::string> disclaimer_rows();
std::vector<std::string> menu_rows(int highlighted);

// The whole screen: "KOVRIL v1.01" on row 1 and rows 2 to 25; the menu also
// has its six items in their colours, so that waiting for it waits for the
// highlight to have moved.
testing::AssertionResult shows_disclaimer(const TerminalSession& screen);
testing::AssertionResult shows_menu(const TerminalSession& screen, int highlighted,
                                    Palette palette = Palette::Sixteen);

// From the start to the main menu: waits for the disclaimer, presses ENTER
// and waits for the menu with item 1 highlighted.
testing::AssertionResult open_menu(TerminalSession& terminal, Palette palette = Palette::Sixteen);

}  // namespace kovril::e2e
