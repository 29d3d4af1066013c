// Leaving the program, by ESC on the main menu or by a signal: what is left
// in the terminal for the shell that comes after.

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "keys.h"
#include "kovril_screens.h"
#include "screen_checks.h"
#include "terminal_session.h"

namespace kovril::e2e {
namespace {

// The terminal as a shell prompt would find it.
void expect_terminal_restored(TerminalSession& terminal) {
  // Used after a normal exit and after a signal alike: the shell needs its own screen back, a
  // visible block cursor, and line modes in which typing works as usual.
  EXPECT_FALSE(terminal.alt_screen());
  const CursorView cursor = terminal.cursor();
  EXPECT_TRUE(cursor.visible);
  EXPECT_EQ(cursor.shape, CursorShape::Block);
  EXPECT_TRUE(line_is_sane(terminal.line_modes()));
}

TEST(Exit, EscapeOnTheMenuLeavesTheExitScreen) {
  TerminalSession terminal(kovril());
  ASSERT_TRUE(open_menu(terminal));
  terminal.send(key::escape);
  const std::optional<int> status = terminal.wait_exit();
  ASSERT_TRUE(status.has_value()) << terminal.screen_dump();
  // The exit status has a meaning only if the program ended by itself, so WIFEXITED is tested
  // first.
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describe_wait_status(*status);

  EXPECT_TRUE(text_at(terminal, 1, 1, "K O V R I L  v1.01 ■ "));
  // Rows 2 to 25 must be empty, leaving only the title line.
  EXPECT_TRUE(rows_read(terminal, 2, std::vector<std::string>(24, "")));
  EXPECT_EQ(terminal.cursor().row, 2) << terminal.screen_dump();
  EXPECT_EQ(terminal.cursor().column, 1) << terminal.screen_dump();
  expect_terminal_restored(terminal);

  // A prompt written now must not inherit the program's colours.
  terminal.emulate("X");
  // The X lands where the program left the cursor, at row 2, column 1.
  const CellView prompt = terminal.cell(2, 1);
  EXPECT_EQ(prompt.ch, U'X');
  EXPECT_EQ(prompt.fg, default_colour);
  EXPECT_EQ(prompt.bg, default_colour);
  EXPECT_FALSE(prompt.bold || prompt.blink || prompt.reverse || prompt.underline);
}

TEST(Exit, LoneEscapeEndsTheProgramWellUnderASecond) {
  TerminalSession terminal(kovril());
  ASSERT_TRUE(open_menu(terminal));
  // Taken before the key is sent, so the time includes any wait for more bytes: an ESC byte also
  // begins the sequences of the arrow and function keys.
  const auto sent = std::chrono::steady_clock::now();
  terminal.send(key::escape);
  const std::optional<int> status = terminal.wait_exit();
  const auto took = std::chrono::steady_clock::now() - sent;
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describe_wait_status(*status);
  EXPECT_LT(took, 1s) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                      << " ms";
}

TEST(Exit, SignalAtTheMenuEndsTheProgramAndRestoresTheTerminal) {
  // Each signal gets a program of its own, since the one before has ended.
  for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(std::string("SIG") + sigabbrev_np(signal_number));
    TerminalSession terminal(kovril());
    ASSERT_TRUE(open_menu(terminal));
    terminal.signal(signal_number);
    const std::optional<int> status = terminal.wait_exit();
    ASSERT_TRUE(status.has_value()) << terminal.screen_dump();
    // The program must die of the signal itself and not exit with a code, so that its parent sees
    // the true cause; the terminal still has to be restored first.
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal_number)
        << describe_wait_status(*status);
    expect_terminal_restored(terminal);
  }
}

}  // namespace
}  // namespace kovril::e2e
