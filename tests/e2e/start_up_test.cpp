// What the terminal costs the program: a terminal that never answers the
// graphics probe does not hold up the start or lose the keys typed while
// the program listens for the answer, and the cursor shape goes to the
// terminal only when it changes.

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "keys.h"
#include "kovril_screens.h"
#include "screen_checks.h"
#include "terminal_session.h"

namespace kovril::e2e {
namespace {

TEST(StartUp, ATerminalThatNeverAnswersTheProbeGetsTheScreenAndKeepsTheKeys) {
  Launch launch = kovril();
  launch.device_attributes_answer = Launch::Answer::Never;
  TerminalSession terminal(launch);
  ASSERT_TRUE(terminal.wait_until([&] { return shows_disclaimer(terminal); }));
  // Typed at once, while the program may still be listening for the answer:
  // ENTER dismisses the disclaimer, Down moves the highlight.
  terminal.send(key::enter);
  terminal.send(key::down);
  EXPECT_TRUE(terminal.wait_until([&] { return shows_menu(terminal, 2); }));
}

bool shows_anywhere(const TerminalSession& terminal, std::string_view text) {
  for (int row = 1; row <= terminal.rows(); ++row)
    if (terminal.row_text(row).find(text) != std::string::npos) return true;
  return false;
}

TEST(CursorShape, GoesToTheTerminalOnlyWhenItChanges) {
  TerminalSession terminal(kovril());
  ASSERT_TRUE(open_menu(terminal));
  for (int item = 2; item <= 4; ++item) {
    terminal.send(key::down);
    ASSERT_TRUE(terminal.wait_until([&] { return shows_menu(terminal, item); }));
  }
  terminal.send(key::enter);
  ASSERT_TRUE(terminal.wait_until([&] { return shows_anywhere(terminal, "D E T E N T I O N"); }, "the basin form"));
  terminal.send(key::enter);  // edits the first field
  // Once the first letters show, the editor has set its shape.
  terminal.send("QW");
  ASSERT_TRUE(terminal.wait_until([&] { return shows_anywhere(terminal, "QW"); }, "the first letters"));
  ASSERT_TRUE(terminal.cursor().visible);
  ASSERT_GE(terminal.cursor_shape_settings(), 1);
  const int settings = terminal.cursor_shape_settings();
  const CursorShape shape = terminal.cursor().shape;

  terminal.send("ERTY");
  ASSERT_TRUE(terminal.wait_until([&] { return shows_anywhere(terminal, "QWERTY"); }, "the typed text"));
  EXPECT_EQ(terminal.cursor_shape_settings(), settings) << "four keys more, the same shape";

  terminal.send(key::insert);
  ASSERT_TRUE(terminal.wait_until([&] { return terminal.cursor().shape != shape; }, "the other shape"));
  EXPECT_EQ(terminal.cursor_shape_settings(), settings + 1);
}

}  // namespace
}  // namespace kovril::e2e
