#include "platform/terminal/size_notice.h"

#include <gtest/gtest.h>

namespace kovril {
namespace {

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '|';
  return text;
}

TEST(SizeNotice, WideTerminalGetsOneLine) {
  EXPECT_EQ(joined(size_notice(120, 10)),
            "KOVRIL needs a terminal of at least 80 columns by 25 lines; this one has 120 by 10. Please "
            "enlarge it.|");
}

TEST(SizeNotice, BrokenAtBlanksToFitTheWidth) {
  EXPECT_EQ(joined(size_notice(40, 24)),
            "KOVRIL needs a terminal of at least 80|columns by 25 lines; this one has 40 by|24. Please "
            "enlarge it.|");
  for (int columns : {1, 5, 8, 17, 79}) {
    for (const std::string& line : size_notice(columns, 100)) {
      EXPECT_LE(static_cast<int>(line.size()), columns) << columns << " columns: " << line;
      EXPECT_FALSE(line.empty()) << columns << " columns";
    }
  }
}

TEST(SizeNotice, LongWordsCutAndLinesLimited) {
  EXPECT_EQ(joined(size_notice(4, 3)), "KOVR|IL|need|");
  EXPECT_TRUE(size_notice(0, 10).empty());
}

}  // namespace
}  // namespace kovril
