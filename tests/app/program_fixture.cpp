#include "app/program_fixture.h"

namespace kovril::test {

int highlighted_item(const Console& screen) {
  int found = 0;
  for (int item = 1; item <= 6; ++item)
    if (screen.at(9 + item, 24).ch == 0x10) found = found ? -1 : item;
  return found;
}

void expect_box_runs(const Console& screen, int row, int column, const std::vector<BoxRun>& runs) {
  for (const BoxRun& run : runs) {
    const int length = static_cast<int>(run.text.size());
    EXPECT_EQ(text_at(screen, row, column, length), run.text) << "row " << row << "\n" << dump(screen);
    EXPECT_TRUE(colours_are(screen, row, column, length, run.fg, 4)) << "row " << row << " column " << column;
    column += length;
  }
}

void expect_end_line_colours(const Console& screen, std::string_view label) {
  const int label_end = 1 + static_cast<int>(label.size());
  EXPECT_TRUE(colours_are(screen, 23, 1, label_end, 7, 0));
  EXPECT_TRUE(colours_are(screen, 23, label_end + 1, 11, 15, 0));
  EXPECT_TRUE(colours_are(screen, 23, label_end + 12, 11, 7, 0));
  EXPECT_TRUE(colours_are(screen, 23, label_end + 23, 5, 15, 0));
  EXPECT_EQ(screen.at(23, 80), (Cell{0xB3, 7, 0}));
}

}  // namespace kovril::test
