// The driver itself, against shell scripts whose output is known byte by
// byte: if these fail, no journey result can be trusted.

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "keys.h"
#include "screen_checks.h"
#include "terminal_session.h"

namespace kovril::e2e {
namespace {

Launch shell(std::string script, int rows = 25, int columns = 80) {
  Launch launch;
  launch.argv = {"/bin/sh", "-c", std::move(script)};
  launch.rows = rows;
  launch.columns = columns;
  return launch;
}

bool screen_contains(const TerminalSession& terminal, std::string_view text) {
  for (int row = 1; row <= terminal.rows(); ++row) {
    if (terminal.row_text(row).find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(AnsiOfDos, SwapsTheRedAndBlueBitsAndKeepsBright) {
  struct Case {
    int dos;
    int ansi;
  };
  const Case cases[] = {{0, 0}, {1, 4},  {2, 2},  {3, 6},   {4, 1},   {5, 5},   {6, 3},  {7, 7},
                        {8, 8}, {9, 12}, {11, 14}, {12, 9}, {13, 13}, {14, 11}, {15, 15}};
  for (const Case& c : cases) EXPECT_EQ(ansi_of_dos(c.dos), c.ansi) << "DOS colour " << c.dos;
}

TEST(TerminalSession, ReadsTextColoursAndAttributesAsDrawn) {
  TerminalSession terminal(shell(
      "printf '\\033[2;5H\\033[33;44mAB\\033[0m \\033[1;5;91mC\\033[0;38;5;12mD"
      "\\033[38;2;224;0;0mE\\033[38;5;200mF\\033[0;7;31;42mG\\033[0;1;31mH\\033[0m"
      "┌►'"));
  ASSERT_TRUE(terminal.wait_exit().has_value());

  EXPECT_TRUE(text_at(terminal, 2, 5, "AB CDEFGH┌►"));
  EXPECT_EQ(terminal.row_chars(2).size(), 80u);
  EXPECT_TRUE(row_reads(terminal, 1, ""));

  struct Case {
    int column;
    int fg;
    int bg;
    bool bold;
    bool blink;
    bool reverse;
  };
  const Case cases[] = {
      {5, 3, 4, false, false, false},
      {7, default_colour, default_colour, false, false, false},
      {8, 9, default_colour, true, true, false},
      {9, 12, default_colour, false, false, false},
      {10, 1, default_colour, false, false, false},  // RGB equal to palette red
      {11, other_colour, default_colour, false, false, false},
      {12, 2, 1, false, false, true},
      {13, 1, default_colour, true, false, false},
  };
  for (const Case& c : cases) {
    const CellView cell = terminal.cell(2, c.column);
    EXPECT_EQ(cell.fg, c.fg) << "column " << c.column;
    EXPECT_EQ(cell.bg, c.bg) << "column " << c.column;
    EXPECT_EQ(cell.bold, c.bold) << "column " << c.column;
    EXPECT_EQ(cell.blink, c.blink) << "column " << c.column;
    EXPECT_EQ(cell.reverse, c.reverse) << "column " << c.column;
  }

  // "AB" is ANSI 3 on 4: DOS brown (6) on blue (1). "H" is dark red in
  // bold: light red (DOS 12) on an 8-colour terminal only.
  const std::vector<Style> legend = {{'x', 6, 1}, {'r', 12, 0}, {'d', 4, 0}, {'w', 1, 6}};
  EXPECT_TRUE(row_styles(terminal, 2, 5, "xx", legend));
  EXPECT_FALSE(row_styles(terminal, 2, 5, "ww", legend));
  EXPECT_FALSE(row_styles(terminal, 2, 13, "r", legend, Palette::Sixteen));
  EXPECT_TRUE(row_styles(terminal, 2, 13, "r", legend, Palette::Eight));
  EXPECT_FALSE(row_styles(terminal, 2, 13, "d", legend, Palette::Eight));
}

TEST(TerminalSession, FollowsCursorModesBellAndAlternateScreen) {
  TerminalSession terminal(shell(
      "printf '\\033[?1049h\\033[5;7H\\033[?25l\\033[4 q\\a\\a'; read line;"
      " printf '\\033[?25h\\033[0 q\\033[?1049l'"));
  ASSERT_TRUE(terminal.wait_until(
      [&] {
        return terminal.bell_count() == 2 && terminal.alt_screen() && !terminal.cursor().visible;
      },
      "two bells, the alternate screen and a hidden cursor"));
  const CursorView during = terminal.cursor();
  EXPECT_EQ(during.row, 5);
  EXPECT_EQ(during.column, 7);
  EXPECT_EQ(during.shape, CursorShape::Underline);
  EXPECT_FALSE(during.blinking);

  terminal.send(key::enter);
  ASSERT_TRUE(terminal.wait_exit().has_value());
  EXPECT_FALSE(terminal.alt_screen());
  EXPECT_TRUE(terminal.cursor().visible);
  EXPECT_EQ(terminal.cursor().shape, CursorShape::Block);
}

TEST(TerminalSession, DeliversKeysAsTheTerminalWouldSendThem) {
  TerminalSession terminal(shell(
      "stty raw -echo; printf normal; head -c 7 | od -An -tx1;"
      " printf '\\033[?1happlication'; head -c 3 | od -An -tx1"));
  ASSERT_TRUE(terminal.wait_until([&] { return screen_contains(terminal, "normal"); }, "normal"));
  terminal.send(key::up);
  terminal.press(VTERM_KEY_DOWN);  // CSI form while cursor keys are in normal mode
  terminal.send(key::backspace);
  ASSERT_TRUE(terminal.wait_until(
      [&] {
        return screen_contains(terminal, "1b 5b 41 1b 5b 42 7f") &&
               screen_contains(terminal, "application");
      },
      "the bytes of Up, Down and BackSpace"));
  terminal.press(VTERM_KEY_UP);  // now in application mode: SS3
  ASSERT_TRUE(terminal.wait_until([&] { return screen_contains(terminal, "1b 4f 41"); },
                                  "the application-mode Up"));

  const std::optional<int> status = terminal.wait_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describe_wait_status(*status);
  // stty raw stays in force after the script: the check must see it.
  EXPECT_FALSE(line_is_sane(terminal.line_modes()));
}

TEST(TerminalSession, ReportsExitStatusAndSignals) {
  TerminalSession exits(shell("exit 3"));
  const std::optional<int> exit_status = exits.wait_exit();
  ASSERT_TRUE(exit_status.has_value());
  EXPECT_EQ(describe_wait_status(*exit_status), "exit status 3");
  EXPECT_TRUE(line_is_sane(exits.line_modes()));

  TerminalSession sleeps(shell("printf started; exec sleep 30"));
  ASSERT_TRUE(sleeps.wait_until([&] { return screen_contains(sleeps, "started"); }, "started"));
  sleeps.signal(SIGTERM);
  const std::optional<int> signal_status = sleeps.wait_exit();
  ASSERT_TRUE(signal_status.has_value());
  EXPECT_TRUE(WIFSIGNALED(*signal_status) && WTERMSIG(*signal_status) == SIGTERM);
  EXPECT_EQ(describe_wait_status(*signal_status), "killed by SIGTERM");
}

TEST(TerminalSession, FailedWaitShowsTheScreenAndEndsEarlyWhenTheProgramHasEnded) {
  TerminalSession waits(shell("printf hello; exec sleep 30"));
  const testing::AssertionResult timed_out =
      waits.wait_until([] { return false; }, "a thing that never comes", 300ms);
  ASSERT_FALSE(timed_out);
  const std::string message = timed_out.message();
  EXPECT_NE(message.find("timed out after 300 ms waiting for a thing that never comes"),
            std::string::npos);
  EXPECT_NE(message.find(" 1 |hello"), std::string::npos) << message;
  EXPECT_NE(message.find("25 |"), std::string::npos) << message;

  TerminalSession ends(shell("printf bye"));
  const auto start = std::chrono::steady_clock::now();
  const testing::AssertionResult ended = ends.wait_until([] { return false; }, "more output");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  ASSERT_FALSE(ended);
  const std::string ended_message = ended.message();
  EXPECT_NE(ended_message.find("the program ended (exit status 0) before more output"),
            std::string::npos)
      << ended_message;
}

TEST(TerminalSession, ResizeReachesTheProgramAndTheEmulator) {
  TerminalSession terminal(shell("stty size; read line; stty size", 20, 70));
  ASSERT_TRUE(terminal.wait_until([&] { return screen_contains(terminal, "20 70"); }, "20 70"));
  terminal.resize(25, 80);
  EXPECT_EQ(terminal.rows(), 25);
  EXPECT_EQ(terminal.columns(), 80);
  terminal.send(key::enter);
  EXPECT_TRUE(terminal.wait_until([&] { return screen_contains(terminal, "25 80"); }, "25 80"));
}

TEST(TerminalSession, AnswersTheDeviceAttributesQueryAsLaunched) {
  struct Case {
    const char* what;
    std::string attributes;  // Launch.device_attributes
    const char* answer;      // as the script shows it, ESC as "E"
  };
  const Case cases[] = {
      {"libvterm's own", "", "E[?1;2c"},
      {"a sixel terminal's", "\033[?62;4;22c", "E[?62;4;22c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string length = std::to_string(std::string_view(c.answer).size());
    Launch launch = shell("stty raw -echo; printf '\\033[c'; head -c " + length + " | tr '\\033' E");
    launch.device_attributes = c.attributes;
    TerminalSession terminal(launch);
    ASSERT_TRUE(terminal.wait_exit().has_value()) << terminal.screen_dump();
    EXPECT_TRUE(row_reads(terminal, 1, c.answer));
  }
}

TEST(TerminalSession, HandsOverDcsStringsWholeThoughTheyComeInPieces) {
  // The first string's ST is split between two writes after its ESC, the
  // second string's ESC P after the ESC.
  TerminalSession terminal(shell(
      "printf '\\033Pq#0;2;0;0;0'; sleep 0.1; printf '#0~~\\033'; sleep 0.1; "
      "printf '\\\\after\\033'; sleep 0.1; printf 'P1|x\\033\\\\'"));
  ASSERT_TRUE(terminal.wait_exit().has_value());
  EXPECT_EQ(terminal.dcs_strings(),
            (std::vector<std::string>{"\033Pq#0;2;0;0;0#0~~\033\\", "\033P1|x\033\\"}));
  EXPECT_TRUE(row_reads(terminal, 1, "after"));
}

TEST(TerminalSession, StartsTheProgramInTheFolderLaunched) {
  Launch launch = shell("pwd");
  launch.folder = "/";
  TerminalSession terminal(launch);
  ASSERT_TRUE(terminal.wait_exit().has_value());
  EXPECT_TRUE(row_reads(terminal, 1, "/"));
}

TEST(TerminalSession, CpuTicksGrowWhileTheProgramIsBusy) {
  TerminalSession terminal(shell("while :; do :; done"));
  const long start = cpu_ticks(terminal.pid());
  ASSERT_GE(start, 0);
  EXPECT_TRUE(terminal.wait_until([&] { return cpu_ticks(terminal.pid()) >= start + 5; },
                                  "5 clock ticks of CPU time"));
}

}  // namespace
}  // namespace kovril::e2e
