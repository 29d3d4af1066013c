#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "support/fake_platform.h"
#include "support/work_folder.h"

namespace kovril::test {

// Runs the whole program on the keys scripted for it; a script that ends
// before the user leaves the program ends the run here.
inline void run_scripted(Program& program) {
  try {
    run_program(program);
  } catch (const KeysExhausted&) {
  }
}

class ProgramTest : public ::testing::Test {
 protected:
  FakePlatform fake;
  Program program{fake.platform};
  Context& ctx = program.ctx;
  Console& console = fake.console;

  void run() { run_scripted(program); }
  const Console& screen_before_key(std::size_t i) const { return fake.keyboard.screens.at(i); }
  const Console& last_wait() const { return fake.keyboard.screens.back(); }
};

// The whole program in a working folder of its own, the keys scripted before
// it runs. Each way of pushing keys returns the index of the first key it
// pushed, so that a test can name the screen before any key.
class ProgramInFolderTest : public ProgramTest {
 protected:
  void SetUp() override { folder.enter(); }
  void TearDown() override { folder.leave(); }

  // Nothing is read before run(), so the keys waiting are the keys pushed.
  std::size_t next_key() const { return fake.keyboard.remaining(); }
  std::size_t press(std::initializer_list<Key> keys) {
    const std::size_t first = next_key();
    fake.press(keys);
    return first;
  }
  std::size_t type(std::string_view text) {
    const std::size_t first = next_key();
    fake.type(text);
    return first;
  }

  WorkFolder folder;
};

// The whole program in a working folder of its own, on the fake platform but
// for its clock, which keeps the screen at each report page header: the one
// moment a table can be seen while a computation runs.
class WatchedRunTest : public ::testing::Test {
 protected:
  void SetUp() override { folder.enter(); }
  void TearDown() override { folder.leave(); }

  WorkFolder folder;
  FakePlatform fake;
  ScreenClock clock{fake.console};
  Platform with_clock = fake.with(clock);
  Program program{with_clock};
};

// The highlighted main-menu item on a screen, 0 when none is.
int highlighted_item(const Console& screen);

// Text on the error box's red background in its foreground colour.
struct BoxRun {
  std::string text;
  int fg;
};
// The runs one after another on `row` of the error box from `column`.
void expect_box_runs(const Console& screen, int row, int column, const std::vector<BoxRun>& runs);

// The colours of the end line of a computation's table on row 23: the frame
// side and `label` grey, the volume (11 wide) white, "; AT TIME =" grey, the
// time (5 wide) white, and the frame side at column 80 grey.
void expect_end_line_colours(const Console& screen, std::string_view label);

}  // namespace kovril::test
