// A user's first minute: the opening screen, the key that dismisses it and
// moving the highlight over the main menu.

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "keys.h"
#include "kovril_screens.h"
#include "screen_checks.h"
#include "terminal_session.h"

namespace kovril::e2e {
namespace {

TEST(StartScreen, ShowsTitleBarFrameDisclaimerAndPrompt) {
  TerminalSession terminal(kovril());
  ASSERT_TRUE(terminal.wait_until([&] { return shows_disclaimer(terminal); }));

  EXPECT_TRUE(text_at(terminal, 1, 28, "■"));
  EXPECT_TRUE(text_at(terminal, 1, 49, "■"));
  EXPECT_TRUE(row_styles(terminal, 1, 1, title_bar_picture(), legend()));

  EXPECT_TRUE(row_styles(terminal, 2, 1, repeat("l", 80), legend()));
  EXPECT_TRUE(row_styles(terminal, 24, 1, repeat("l", 80), legend()));
  for (int row = 3; row <= 23; ++row) {
    EXPECT_TRUE(row_styles(terminal, row, 1, "l", legend()));
    EXPECT_TRUE(row_styles(terminal, row, 80, "l", legend()));
  }

  EXPECT_TRUE(row_styles(terminal, 10, 5, repeat("w", 23), legend()));
  const int lengths[] = {71, 71, 71, 46};
  for (int row = 12; row <= 15; ++row) {
    EXPECT_TRUE(row_styles(terminal, row, 5, repeat("l", lengths[row - 12]), legend()));
  }
  EXPECT_TRUE(row_styles(terminal, 25, 1, repeat("k", 80), legend()));
}

struct ArrowForm {
  const char* name;
  std::string_view up;
  std::string_view down;
};

// Both forms, since a terminal sends SS3 once the program has asked for
// application cursor keys and CSI otherwise (tmux and screen may differ
// from xterm in which one the program gets).
TEST(MainMenu, ArrowDismissesDisclaimerThenMovesHighlightWithoutWrapping) {
  const ArrowForm forms[] = {
      {"CSI arrows", key::up, key::down},
      {"SS3 arrows", key::up_application, key::down_application},
  };
  for (const ArrowForm& form : forms) {
    SCOPED_TRACE(form.name);
    TerminalSession terminal(kovril());
    ASSERT_TRUE(terminal.wait_until([&] { return shows_disclaimer(terminal); }));
    const auto moves_to = [&](std::string_view key, int item) {
      terminal.send(key);
      return terminal.wait_until([&] { return shows_menu(terminal, item); });
    };

    // The arrow only dismisses: it must not move the highlight.
    ASSERT_TRUE(moves_to(form.down, 1));
    EXPECT_TRUE(row_styles(terminal, 1, 1, title_bar_picture(), legend()));
    EXPECT_TRUE(row_styles(terminal, 25, 1, menu_key_bar_picture(), legend()));

    ASSERT_TRUE(moves_to(form.down, 2));
    ASSERT_TRUE(moves_to(form.down, 3));
    ASSERT_TRUE(moves_to(form.up, 2));

    // Other extended keys and characters change nothing: a key taken for
    // ESC would end the program, one taken for an arrow moves the highlight
    // away from item 3 after the Down below.
    for (const std::string_view other :
         {key::left, key::right, key::left_application, key::right_application, key::home,
          key::home_xterm, key::home_application, key::end, key::insert, key::del,
          key::backspace, std::string_view("x")}) {
      terminal.send(other);
    }
    ASSERT_TRUE(moves_to(form.down, 3));

    // Had Up wrapped from item 1 to 6, the Down after it would leave 6.
    ASSERT_TRUE(moves_to(form.up, 2));
    ASSERT_TRUE(moves_to(form.up, 1));
    terminal.send(form.up);
    ASSERT_TRUE(moves_to(form.down, 2));

    // Had Down wrapped from item 6 to 1, the Up after it would leave 1.
    for (int item = 3; item <= 6; ++item) ASSERT_TRUE(moves_to(form.down, item));
    terminal.send(form.down);
    ASSERT_TRUE(moves_to(form.up, 5));
  }
}

}  // namespace
}  // namespace kovril::e2e
