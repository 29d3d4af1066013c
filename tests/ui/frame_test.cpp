#include "ui/frame.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"

namespace kovril {
namespace {

using test::colours_are;
using test::dump;
using test::text_at;

class FrameTest : public ::testing::Test {
 protected:
  test::FakePlatform fake;
  Context ctx{fake.platform};
  Console& console = fake.console;
};

TEST_F(FrameTest, FrameHasTitleBarEdgesAndSides) {
  draw_frame(console);
  EXPECT_EQ(console.row_text(2), "\xDA" + std::string(78, '\xC4') + "\xBF") << dump(console);
  for (int row = 3; row <= 23; ++row)
    EXPECT_EQ(console.row_text(row), "\xB3" + std::string(78, ' ') + "\xB3") << "row " << row;
  EXPECT_EQ(console.row_text(24), "\xC0" + std::string(78, '\xC4') + "\xD9");
  EXPECT_TRUE(colours_are(console, 2, 1, 80, 7, 0));
  EXPECT_EQ(text_at(console, 1, 15, 12), "KOVRIL v1.01");
  EXPECT_TRUE(colours_are(console, 1, 15, 12, 15, 6));
  EXPECT_EQ(console.at(1, 28).ch, 0xFE);
  EXPECT_EQ(console.at(1, 49).ch, 0xFE);
  EXPECT_TRUE(colours_are(console, 1, 28, 1, 8, 6));
  EXPECT_TRUE(colours_are(console, 1, 49, 1, 8, 6));
  EXPECT_TRUE(colours_are(console, 1, 1, 14, 6, 6));
  // Nothing scrolled: the bottom edge was written without a line end.
  EXPECT_EQ(console.at(24, 80).ch, 0xD9);
}

TEST_F(FrameTest, WorkAreaScrollsAloneAfterClearing) {
  draw_frame(console);
  draw_menu_key_bar(console);
  console.locate(5, 2);
  console.print("first");
  clear_work_area(console);
  EXPECT_EQ(console.scroll_top(), 3);
  EXPECT_EQ(console.scroll_bottom(), 23);
  EXPECT_EQ(text_at(console, 5, 2, 5), "     ");
  console.locate(23, 2);
  console.print("bottom");
  console.line_end();
  EXPECT_EQ(text_at(console, 22, 2, 6), "bottom") << dump(console);
  EXPECT_EQ(console.cursor_row(), 23);
  EXPECT_EQ(text_at(console, 1, 15, 12), "KOVRIL v1.01");
  EXPECT_EQ(console.row_text(2)[0], '\xDA');
  EXPECT_EQ(console.row_text(24)[0], '\xC0');
  EXPECT_EQ(text_at(console, 25, 1, 9), "  [ENTER]");
}

TEST_F(FrameTest, KeyBarsHaveTheirTextsSeparatorsAndKeyNames) {
  struct Case {
    const char* name;
    void (*draw)(Context&);
    std::string text;
    std::vector<int> separators;
    std::vector<std::pair<int, int>> white;  // column, length
  };
  const Case cases[] = {
      {"form", [](Context& c) { draw_form_key_bar(c); },
       "  [SPACE]=Accept/Compute \xFE [ENTER]=Edit \xFE [\x18\x19]=Up/Down \xFE [ESC]=Exit",
       {26, 41, 56},
       {{4, 5}, {29, 5}, {44, 2}, {59, 3}}},
      {"menu", [](Context& c) { draw_menu_key_bar(c.console()); },
       "  [ENTER]=Select \xFE [\x18\x19]=Up/Down \xFE [ESC]=Exit \xFE [S]=Save Input \xFE [L]=Load Input",
       {18, 33, 46, 63},
       {{4, 5}, {21, 2}, {36, 3}, {49, 1}, {66, 1}}},
      {"graph", [](Context& c) { draw_graph_menu_key_bar(c.console()); },
       "  [ENTER]=Select \xFE [\x18\x19]=Up/Down \xFE [ESC]=Exit",
       {18, 33},
       {{4, 5}, {21, 2}, {36, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A longer bar first: nothing of it may stay.
    write_at(console, 25, 1, std::string(80, 'x'), 15, 4);
    c.draw(ctx);
    const std::string expected = c.text + std::string(80 - c.text.size(), ' ');
    EXPECT_EQ(console.row_text(25), expected);
    for (int column = 1; column <= 80; ++column) {
      const Cell& cell = console.at(25, column);
      EXPECT_EQ(cell.bg, 6) << column;
      int fg = 0;
      for (int s : c.separators)
        if (s == column) fg = 8;
      for (auto [start, length] : c.white)
        if (column >= start && column < start + length) fg = 15;
      EXPECT_EQ(cell.fg, fg) << "column " << column;
    }
  }
}

TEST_F(FrameTest, OnlyTheFormKeyBarArmsTheGeneralTrap) {
  draw_menu_key_bar(console);
  EXPECT_EQ(ctx.shell.armed_trap, ErrorTrap::None);
  ctx.arm(ErrorTrap::FileAccess);
  draw_form_key_bar(ctx);
  EXPECT_EQ(ctx.shell.armed_trap, ErrorTrap::General);
}

TEST_F(FrameTest, PressAnyKeyTakesOneKeyOfAnyKind) {
  console.set_scroll_region(3, 23);
  fake.press({test::up, test::enter});
  press_any_key(ctx.console(), ctx.keyboard());
  EXPECT_EQ(fake.keyboard.remaining(), 1u);  // the arrow was taken, ENTER is left
  EXPECT_EQ(console.row_text(25), "  Press any key to continue..." + std::string(50, ' '));
  EXPECT_TRUE(colours_are(console, 25, 1, 80, 0, 6));
  EXPECT_EQ(console.scroll_top(), 1);
  EXPECT_EQ(console.scroll_bottom(), 25);
  EXPECT_TRUE(fake.speaker.tones.empty());
}

TEST_F(FrameTest, MessageBoxIsFramedInItsColours) {
  draw_frame(console);
  console.set_scroll_region(3, 23);
  draw_message_box(console, 20, 23, 0, 4);
  EXPECT_EQ(text_at(console, 20, 2, 78), "\xDA" + std::string(76, '\xC4') + "\xBF") << dump(console);
  for (int row : {21, 22}) EXPECT_EQ(text_at(console, row, 2, 78), "\xB3" + std::string(76, ' ') + "\xB3");
  EXPECT_EQ(text_at(console, 23, 2, 78), "\xC0" + std::string(76, '\xC4') + "\xD9");
  for (int row = 20; row <= 23; ++row) {
    EXPECT_TRUE(colours_are(console, row, 2, 78, 0, 4)) << row;
    EXPECT_EQ(console.at(row, 1).ch, 0xB3);  // the frame's sides stay
    EXPECT_EQ(console.at(row, 80).ch, 0xB3);
  }
  EXPECT_EQ(console.row_text(24)[0], '\xC0');  // no scrolling from the bottom row
}

}  // namespace
}  // namespace kovril
