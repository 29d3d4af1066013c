#include <gtest/gtest.h>

#include "app/program_fixture.h"

namespace kovril::test {
namespace {

const char* const items[] = {
    "   Runoff Coefficients/Areas   ", "  Time of Concentration/Flows  ", " Inflow Hydrograph Input/Files ",
    " Detention Basin Files/Options ", "       Graphic Displays        ", "   Print Report Output File    ",
};

TEST_F(ProgramTest, DisclaimerThenMenuWithTheFirstItemHighlighted) {
  fake.press({right, esc});  // an arrow dismisses the disclaimer and goes no further
  run();
  const Console& disclaimer = screen_before_key(0);
  EXPECT_EQ(text_at(disclaimer, 10, 5, 23), "DISCLAIMER OF WARRANTY:") << dump(disclaimer);
  EXPECT_TRUE(colours_are(disclaimer, 10, 5, 23, 15, 0));
  const char* const lines[] = {
      "THIS SOFTWARE AND MANUAL ARE PROVIDED  \"AS  IS\" WITHOUT WARRANTY OF ANY",
      "KIND, EITHER EXPRESSED OR IMPLIED, INCLUDING, BUT NOT  LIMITED  TO, THE",
      "IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS OF PURPOSE.  THE USER",
      "OF THIS SOFTWARE AND MANUAL ASSUMES ALL RISKS.",
  };
  for (int i = 0; i < 4; ++i) {
    const std::string line = lines[i];
    EXPECT_EQ(text_at(disclaimer, 12 + i, 5, 75), line + std::string(75 - line.size(), ' '));
    EXPECT_TRUE(colours_are(disclaimer, 12 + i, 5, static_cast<int>(line.size()), 7, 0));
  }
  EXPECT_EQ(disclaimer.row_text(25), "  Press any key to continue..." + std::string(50, ' '));
  EXPECT_EQ(disclaimer.row_text(2).front(), '\xDA');

  const Console& menu = screen_before_key(1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(text_at(menu, 10 + i, 25, 31), items[i]) << dump(menu);
  EXPECT_EQ(highlighted_item(menu), 1);
  EXPECT_EQ(menu.at(10, 24), (Cell{0x10, 15, 0}));
  EXPECT_TRUE(colours_are(menu, 10, 25, 31, 15, 3));
  for (int row = 11; row <= 15; ++row) EXPECT_TRUE(colours_are(menu, row, 24, 32, 7, 0)) << row;
  EXPECT_EQ(text_at(menu, 25, 1, 17), "  [ENTER]=Select ");
  EXPECT_EQ(menu.scroll_top(), 3);
  EXPECT_EQ(menu.scroll_bottom(), 23);
}

TEST_F(ProgramTest, ArrowsMoveTheHighlightWithoutWrapping) {
  struct Step {
    Key key;
    int item;
  };
  const Step steps[] = {{up, 1},   {down, 2}, {down, 3}, {left, 3},  {home, 3}, {Key::character('x'), 3},
                        {down, 4}, {down, 5}, {down, 6}, {down, 6},  {up, 5},   {Key::extended(keys::f1), 5}};
  fake.press({enter});
  for (const Step& s : steps) fake.keyboard.push(s.key);
  fake.press({esc});
  run();
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Console& after = screen_before_key(i + 2);
    EXPECT_EQ(highlighted_item(after), steps[i].item) << "after step " << i << "\n" << dump(after);
    const int row = 9 + steps[i].item;
    EXPECT_TRUE(colours_are(after, row, 25, 31, 15, 3));
    for (int item = 1; item <= 6; ++item)
      if (item != steps[i].item) {
        EXPECT_TRUE(colours_are(after, 9 + item, 24, 32, 7, 0)) << item;
      }
  }
}

TEST_F(ProgramTest, TheMenuComesBackOnTheItemOfTheScreenEnteredLast) {
  // Item 3 is entered; item 6 does nothing while no report exists, so the
  // highlight goes back to item 3.
  program.actions.input_screens[2] = [](Program& p) { p.ctx.shell.screen_id = ScreenId::InflowHydrographForm; };
  fake.press({enter, down, down, enter, down, down, down, enter, esc});
  run();
  const std::size_t after_item_3 = 4, after_item_6 = 8;
  EXPECT_EQ(highlighted_item(screen_before_key(after_item_3)), 3);
  EXPECT_EQ(ctx.shell.screen_id, ScreenId::InflowHydrographForm);
  EXPECT_EQ(highlighted_item(screen_before_key(after_item_6)), 3);
}

TEST_F(ProgramTest, EnterOnAnInputItemDrawsTheFormKeyBarFirst) {
  int key_bar_seen = 0;
  program.actions.input_screens[1] = [&](Program& p) {
    if (p.ctx.shell.armed_trap == ErrorTrap::General && p.ctx.console().row_text(25).substr(0, 9) == "  [SPACE]")
      ++key_bar_seen;
    p.ctx.shell.screen_id = ScreenId::FlowsForm;
  };
  fake.press({enter, down, enter, esc});
  run();
  EXPECT_EQ(key_bar_seen, 1);
}

TEST_F(ProgramTest, LowerAndUpperCaseSaveAndLoadKeysAct) {
  int saves = 0, loads = 0;
  program.actions.save = [&](Program&) { ++saves; };
  program.actions.load = [&](Program&) { ++loads; };
  fake.press({enter, Key::character('S'), Key::character('s'), Key::character('L'), Key::character('l'),
              Key::character('x'), esc});
  run();
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(loads, 2);
}

TEST_F(ProgramTest, EscOnTheMenuLeavesTheExitScreen) {
  ctx.inputs.job_description = "typed, not saved";
  fake.press({enter, down, esc});
  run_program(program);  // returns: no key was left waiting
  EXPECT_EQ(fake.keyboard.remaining(), 0u);
  const std::string first = console.row_text(1);
  EXPECT_EQ(first.substr(0, 21), "K O V R I L  v1.01 \xFE ") << dump(console);
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(console.row_text(row), std::string(80, ' ')) << row;
  EXPECT_TRUE(colours_are(console, 1, 1, 80, 7, 0));
  EXPECT_EQ(console.cursor_row(), 2);
  EXPECT_EQ(console.cursor_column(), 1);
  EXPECT_EQ(console.scroll_top(), 1);
  EXPECT_EQ(console.scroll_bottom(), 25);
}

}  // namespace
}  // namespace kovril::test
