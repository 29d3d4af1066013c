#include "document/ticks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovril {
namespace {

struct ScaleCase {
  double low, high;
  int intervals;  // the most for round_scale, exactly this many for round_scale_in
  bool exact;
  std::vector<std::string> labels;
};

TEST(RoundScale, EndsOnRoundTicksThatHoldTheRange) {
  const ScaleCase cases[] = {
      {0, 18.3, 8, false, {"0", "5", "10", "15", "20"}},                  // a peak flow, cfs
      {0, 20, 8, false, {"0", "5", "10", "15", "20"}},                    // a tick at the top, not one above it
      {0, 60.83833, 8, false, {"0", "10", "20", "30", "40", "50", "60", "70"}},  // a storm's minutes
      {0, 2999.54, 8, false, {"0", "500", "1000", "1500", "2000", "2500", "3000"}},  // cu ft
      {0, 3, 8, false, {"0.0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0"}},  // a stage, ft
      {0, 0.3, 8, false, {"0.00", "0.05", "0.10", "0.15", "0.20", "0.25", "0.30"}},
      {0, 1.1, 8, false, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0", "1.2"}},  // 1.1 / 0.1 is not 12 intervals
      {0, 0.00042, 5, false, {"0.0000", "0.0001", "0.0002", "0.0003", "0.0004", "0.0005"}},
      {-125, 40, 8, false, {"-150", "-100", "-50", "0", "50"}},  // 20 would need 9
      {-120, 40, 8, false, {"-120", "-100", "-80", "-60", "-40", "-20", "0", "20", "40"}},
      {40, -120, 8, false, {"-120", "-100", "-80", "-60", "-40", "-20", "0", "20", "40"}},  // reversed
      {0, 0, 8, false, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},  // nothing to show: 0 to 1
      {7, 7, 8, false, {"7", "8", "9", "10", "11", "12", "13", "14"}},  // widened by itself
      {1.18, 1.68, 8, false, {"1.1", "1.2", "1.3", "1.4", "1.5", "1.6", "1.7"}},  // not from 0
      {0, 4320, 8, false, {"0", "1000", "2000", "3000", "4000", "5000"}},  // 72 h in minutes
      {0, 2, 7, true, {"0.0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5"}},  // a discharge beside a stage axis
      {0, 6000, 6, true, {"0", "1000", "2000", "3000", "4000", "5000", "6000"}},
      {0, 18.3, 3, true, {"0", "10", "20", "30"}},
  };
  for (const ScaleCase& c : cases) {
    const AxisScale scale = c.exact ? round_scale_in(c.low, c.high, c.intervals) : round_scale(c.low, c.high, c.intervals);
    SCOPED_TRACE(::testing::Message() << c.low << " to " << c.high << (c.exact ? " in " : " in at most ")
                                      << c.intervals);
    EXPECT_EQ(scale.labels(), c.labels);
    const std::vector<double> ticks = scale.ticks();
    ASSERT_EQ(ticks.size(), c.labels.size());
    EXPECT_LE(ticks.front(), std::min(c.low, c.high));
    EXPECT_GE(ticks.back(), std::max(c.low, c.high));
    EXPECT_DOUBLE_EQ(ticks.front(), scale.low);
    EXPECT_DOUBLE_EQ(ticks.back(), scale.high);
    if (c.exact) EXPECT_EQ(scale.intervals(), c.intervals);
    else EXPECT_LE(scale.intervals(), c.intervals);
  }
}

}  // namespace
}  // namespace kovril
