// The times of concentration alone, without their screen: each result as the
// single that the formulas give when evaluated in the order written.

#include "drainage/flows.h"

#include <gtest/gtest.h>

namespace kovril {
namespace {

TEST(ComputeTimesTest, OverlandAndChannelTimes) {
  struct Case {
    const char* name;
    FlowInputs in;         // area, L, S, channel L, slope, width, depth, n, c existing, c developed
    FlowResults expected;  // To existing, To developed, V, Tt, Tc existing, Tc developed
  };
  const Case cases[] = {
      {"worked example",
       {1, 100, 1, 600, .01f, 4, 1, .03f, .3f, .7f},
       {14.3999996f, 7.20000029f, 3.79027605f, 2.63833022f, 17.0383301f, 9.83833027f}},
      {"8 % is 2 to the third power",
       {1, 100, 8, 0, 0, 0, 0, 0, .3f, .7f},
       {7.20000029f, 3.60000038f, 0, 0, 7.20000029f, 5}},
      {"a small basin takes 5 minutes", {1, 4, 1, 0, 0, 0, 0, 0, .3f, .7f}, {2.87999988f, 1.44000006f, 0, 0, 5, 5}},
      {"no channel length: the channel fields are not used",
       {1, 100, 1, 0, -1, 0, -5, 0, .3f, .7f},
       {14.3999996f, 7.20000029f, 0, 0, 14.3999996f, 7.20000029f}},
      {"a negative overland length has no overland time",
       {1, -100, 1, 600, .01f, 4, 1, .03f, .3f, .7f},
       {0, 0, 3.79027605f, 2.63833022f, 5, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FlowResults r = compute_times(c.in);
    EXPECT_EQ(r.overland_time_existing, c.expected.overland_time_existing);
    EXPECT_EQ(r.overland_time_developed, c.expected.overland_time_developed);
    EXPECT_EQ(r.channel_velocity, c.expected.channel_velocity);
    EXPECT_EQ(r.travel_time, c.expected.travel_time);
    EXPECT_EQ(r.tc_existing, c.expected.tc_existing);
    EXPECT_EQ(r.tc_developed, c.expected.tc_developed);
  }
}

}  // namespace
}  // namespace kovril
