#include "platform/terminal/terminfo.h"

#include <gtest/gtest.h>

namespace kovril {
namespace {

TEST(Terminfo, StripPadding) {
  struct Case {
    const char* capability;
    const char* expected;
  };
  const Case cases[] = {
      {"\033[?25h", "\033[?25h"},
      {"\033[H\033[2J$<50>", "\033[H\033[2J"},
      {"$<2*/>\033[m$<5>x", "\033[mx"},
      {"cost $5 <ok>", "cost $5 <ok>"},
      {"$<unclosed", "$<unclosed"},
  };
  for (const Case& c : cases) EXPECT_EQ(strip_padding(c.capability), c.expected) << c.capability;
}

}  // namespace
}  // namespace kovril
