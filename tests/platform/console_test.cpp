#include "platform/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/run_time_error.h"

namespace kovril {
namespace {

std::string trimmed_row(const Console& screen, int row) {
  std::string text = screen.row_text(row);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(Console, WritingColumnEightyLeavesTheCursorPending) {
  Console screen;
  screen.locate(5, 71);
  screen.print("0123456789");
  EXPECT_EQ(screen.cursor_row(), 5);
  EXPECT_EQ(screen.cursor_column(), 80);
  EXPECT_EQ(trimmed_row(screen, 6), "");

  screen.print("X");
  EXPECT_EQ(screen.at(6, 1).ch, 'X');
  EXPECT_EQ(screen.cursor_row(), 6);
  EXPECT_EQ(screen.cursor_column(), 2);
}

TEST(Console, LineEndAfterAFullLineMovesOnlyOnce) {
  Console screen;
  screen.print_line(std::string(80, 'a'));
  screen.print("b");
  EXPECT_EQ(screen.at(2, 1).ch, 'b');
  EXPECT_EQ(trimmed_row(screen, 3), "");
}

class ScrollRegion : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int row = 1; row <= Console::rows; ++row) {
      screen.locate(row, 1);
      screen.print("row " + std::to_string(row));
    }
    screen.set_scroll_region(3, 23);
    screen.locate(23, 1);
    screen.color(14, 1);
  }
  Console screen;
};

TEST_F(ScrollRegion, LineEndOnTheLastRowScrollsOnlyTheRegion) {
  screen.line_end();
  EXPECT_EQ(trimmed_row(screen, 1), "row 1");
  EXPECT_EQ(trimmed_row(screen, 2), "row 2");
  EXPECT_EQ(trimmed_row(screen, 3), "row 4");
  EXPECT_EQ(trimmed_row(screen, 22), "row 23");
  EXPECT_EQ(trimmed_row(screen, 23), "");
  EXPECT_EQ(trimmed_row(screen, 24), "row 24");
  EXPECT_EQ(trimmed_row(screen, 25), "row 25");
  EXPECT_EQ(screen.cursor_row(), 23);
  EXPECT_EQ(screen.cursor_column(), 1);
  // The new line is blank in the current colours; moved rows keep theirs.
  for (int column : {1, 40, 79, 80}) EXPECT_EQ(screen.at(23, column), (Cell{' ', 14, 1})) << column;
  EXPECT_EQ(screen.at(3, 1), (Cell{'r', 7, 0}));
}

TEST_F(ScrollRegion, WritingPastColumnEightyOnTheLastRowScrolls) {
  screen.locate(23, 80);
  screen.print("yz");
  EXPECT_EQ(trimmed_row(screen, 22), "row 23" + std::string(73, ' ') + "y");
  EXPECT_EQ(trimmed_row(screen, 23), "z");
  EXPECT_EQ(trimmed_row(screen, 24), "row 24");
}

TEST_F(ScrollRegion, LineEndBelowTheRegionDoesNotScrollIt) {
  screen.locate(24, 1);
  screen.line_end();
  EXPECT_EQ(screen.cursor_row(), 25);
  screen.line_end();
  EXPECT_EQ(screen.cursor_row(), 25);
  EXPECT_EQ(trimmed_row(screen, 3), "row 3");
  EXPECT_EQ(trimmed_row(screen, 25), "row 25");
}

// Many scrolls of one region, then of others and a clear, against rows
// moved one by one: every row, in and out of the regions, in order.
TEST_F(ScrollRegion, ScrollsOfChangingRegionsKeepEveryRowInItsPlace) {
  std::vector<std::string> expected;
  for (int row = 1; row <= Console::rows; ++row) expected.push_back("row " + std::to_string(row));
  const auto scroll = [&](int top, int bottom, const std::string& text) {
    screen.locate(bottom, 1);
    screen.print(text);
    screen.line_end();
    expected[static_cast<std::size_t>(bottom - 1)] = text;
    for (int r = top; r < bottom; ++r) expected[static_cast<std::size_t>(r - 1)] = expected[static_cast<std::size_t>(r)];
    expected[static_cast<std::size_t>(bottom - 1)].clear();
  };
  const auto expect_rows = [&](const char* when) {
    for (int row = 1; row <= Console::rows; ++row)
      EXPECT_EQ(trimmed_row(screen, row), expected[static_cast<std::size_t>(row - 1)]) << when << ", row " << row;
  };
  for (int k = 0; k < 30; ++k) scroll(3, 23, "line " + std::to_string(k));
  expect_rows("after 30 scrolls of rows 3 to 23");
  screen.set_scroll_region(1, 25);
  for (int k = 0; k < 3; ++k) scroll(1, 25, "whole " + std::to_string(k));
  screen.set_scroll_region(10, 12);
  for (int k = 0; k < 5; ++k) scroll(10, 12, "mid " + std::to_string(k));
  expect_rows("after the whole screen and rows 10 to 12");
  screen.print("x");
  screen.clear();
  for (int row = 1; row <= Console::rows; ++row) EXPECT_EQ(trimmed_row(screen, row), "") << row;
}

TEST(Console, ClearUsesTheCurrentColoursAndGoesToTheRegionTop) {
  Console screen;
  screen.set_scroll_region(6, 23);
  screen.color(0, 3);
  screen.print("x");
  screen.clear();
  for (int row : {1, 6, 25})
    for (int column : {1, 80}) EXPECT_EQ(screen.at(row, column), (Cell{' ', 0, 3})) << row << "," << column;
  EXPECT_EQ(screen.cursor_row(), 6);
  EXPECT_EQ(screen.cursor_column(), 1);
}

TEST(Console, ColoursAndCursor) {
  Console screen;
  screen.color(16 + 4, 12);  // blinking red; bright backgrounds show dark
  EXPECT_EQ(screen.foreground(), 20);
  EXPECT_EQ(screen.background(), 4);
  screen.color(15);
  EXPECT_EQ(screen.background(), 4);
  EXPECT_THROW(screen.color(32, 0), RunTimeError);
  EXPECT_THROW(screen.locate(26, 1), RunTimeError);
  EXPECT_THROW(screen.set_scroll_region(10, 9), RunTimeError);

  const auto before = screen.version();
  screen.show_cursor(CursorShape::Insert);
  EXPECT_TRUE(screen.cursor_visible());
  EXPECT_EQ(screen.cursor_shape(), CursorShape::Insert);
  EXPECT_GT(screen.version(), before);
  screen.hide_cursor();
  EXPECT_FALSE(screen.cursor_visible());
}

}  // namespace
}  // namespace kovril
