// The terminal the program finds itself in: idle time, a window too small,
// a terminal of only 8 colours.

#include <string>

#include <gtest/gtest.h>

#include "keys.h"
#include "kovril_screens.h"
#include "screen_checks.h"
#include "terminal_session.h"

namespace kovril::e2e {
namespace {

TEST(Conditions, WaitingForAKeyUsesNoCpu) {
  TerminalSession terminal(kovril());
  ASSERT_TRUE(open_menu(terminal));
  const long before = cpu_ticks(terminal.pid());
  ASSERT_GE(before, 0);
  terminal.pump_for(3s);
  ASSERT_FALSE(terminal.reaped()) << terminal.screen_dump();
  const long after = cpu_ticks(terminal.pid());
  EXPECT_LE(after - before, 1) << "clock ticks of CPU time in 3 s of waiting";
}

bool asks_for_a_larger_terminal(const TerminalSession& terminal) {
  bool names_size = false;
  for (int row = 1; row <= terminal.rows(); ++row) {
    const std::string text = terminal.row_text(row);
    if (text.find("DISCLAIMER") != std::string::npos) return false;
    if (text.find("80") != std::string::npos && text.find("25") != std::string::npos) {
      names_size = true;
    }
  }
  return names_size;
}

TEST(Conditions, SmallTerminalAsksForEightyByTwentyFiveUntilResized) {
  TerminalSession terminal(kovril(20, 70));
  ASSERT_TRUE(terminal.wait_until([&] { return asks_for_a_larger_terminal(terminal); },
                                  "a message that asks for 80 x 25 instead of the screen"));
  terminal.resize(25, 80);
  ASSERT_TRUE(terminal.wait_until([&] { return shows_disclaimer(terminal); }));
  terminal.send(key::enter);
  EXPECT_TRUE(terminal.wait_until([&] { return shows_menu(terminal, 1); }));
}

TEST(Conditions, EightColourTerminalStillShowsBrightTextOnItsColours) {
  TerminalSession terminal(kovril(25, 80, "screen"));
  // open_menu checks the highlighted item: white (bright, or grey in bold)
  // on cyan, with the other items light grey on black.
  ASSERT_TRUE(open_menu(terminal, Palette::Eight));
  EXPECT_TRUE(row_styles(terminal, 1, 1, title_bar_picture(), legend(), Palette::Eight));
  EXPECT_TRUE(row_styles(terminal, 25, 1, menu_key_bar_picture(), legend(), Palette::Eight));
}

}  // namespace
}  // namespace kovril::e2e
