// Runoff depths and travel times against published worked examples.

#include <gtest/gtest.h>

#include <cmath>

#include "hydrology/runoff.h"
#include "hydrology/travel_time.h"

namespace kovril::hydrology {
namespace {

struct RunoffCase {
  const char* source;
  double rainfall, curve_number, runoff;  // in, -, in as published (two decimals)
};

// TR-55 (2nd ed., 1986), Example 2-1: 6.0 in on CN 75 gives 3.28 in; and
// entries of its table 2-1, which tabulates the equation to two decimals.
constexpr RunoffCase runoff_cases[] = {
    {"TR-55 example 2-1", 6.0, 75, 3.28},
    {"TR-55 table 2-1, CN 75, P 5.0 in", 5.0, 75, 2.45},
    {"TR-55 table 2-1, CN 80, P 3.0 in", 3.0, 80, 1.25},
    {"TR-55 table 2-1, CN 98, P 1.0 in", 1.0, 98, 0.79},
};

TEST(Runoff, PublishedDepthsToTheirTwoDecimals) {
  for (const RunoffCase& c : runoff_cases) EXPECT_NEAR(runoff_depth(c.rainfall, c.curve_number), c.runoff, 0.005) << c.source;
}

TEST(Runoff, NoneUntilTheInitialAbstractionIsFilled) {
  // CN 75: S = 3.333 in, Ia = 0.667 in at lambda 0.2 and 0.167 in at 0.05.
  EXPECT_DOUBLE_EQ(potential_retention(75), 1000.0 / 75 - 10);
  EXPECT_EQ(runoff_depth(0.6, 75), 0.0);
  EXPECT_EQ(runoff_depth(0.2 * potential_retention(75), 75), 0.0);  // P = Ia exactly
  EXPECT_GT(runoff_depth(0.6, 75, 0.05), 0.0);
  const double s = 1000.0 / 75 - 10;
  EXPECT_DOUBLE_EQ(runoff_depth(3.0, 75, 0.05), (3.0 - 0.05 * s) * (3.0 - 0.05 * s) / (3.0 - 0.05 * s + s));
  EXPECT_DOUBLE_EQ(runoff_depth(2.5, 100), 2.5);  // CN 100: all of it runs off
}

TEST(Runoff, CompositeCurveNumberIsAreaWeighted) {
  // TR-55 worksheet 2 style: 3 ac of lawn at 61, 9 ac of pavement at 98.
  EXPECT_DOUBLE_EQ(composite_curve_number({{"lawn", 3, 61}, {"pavement", 9, 98}}), (3 * 61 + 9 * 98) / 12.0);
  EXPECT_THROW(composite_curve_number({}), std::invalid_argument);
  EXPECT_THROW(composite_curve_number({{"nothing", 0, 80}}), std::invalid_argument);
}

// TR-55 (2nd ed., 1986), Example 3-1 (figure 3-2, worksheet 3, Dyer County,
// Tennessee): sheet flow over dense grass, n 0.24, 100 ft, P2 3.6 in, slope
// 0.01: 0.30 h; shallow concentrated, unpaved, 1400 ft at 0.01: V 1.6 ft/s,
// 0.24 h; channel, a 27 sq ft, pw 28.2 ft, s 0.005, n 0.05: V 2.0 ft/s as
// the worksheet rounds it.
TEST(TravelTime, Tr55Example31) {
  FlowSegment sheet;
  sheet.type = SegmentType::Sheet, sheet.n = 0.24, sheet.length = 100, sheet.p2 = 3.6, sheet.slope = 0.01;
  EXPECT_NEAR(travel_time(sheet, 75), 0.30, 0.005);

  FlowSegment shallow;
  shallow.type = SegmentType::Shallow, shallow.length = 1400, shallow.slope = 0.01;
  EXPECT_NEAR(shallow_flow_velocity(0.01, false), 1.6, 0.05);
  EXPECT_NEAR(travel_time(shallow, 75), 0.24, 0.005);

  EXPECT_NEAR(manning_velocity(27 / 28.2, 0.005, 0.05), 2.0, 0.05);
  FlowSegment channel;
  channel.type = SegmentType::Channel, channel.length = 7300, channel.slope = 0.005, channel.n = 0.05;
  channel.area = 27, channel.wetted_perimeter = 28.2;
  EXPECT_DOUBLE_EQ(travel_time(channel, 75), 7300 / (3600 * manning_velocity(27 / 28.2, 0.005, 0.05)));
}

TEST(TravelTime, FormulasByHand) {
  // Paved shallow flow at 4 %: 20.3282 x 0.2 = 4.06564 ft/s.
  EXPECT_DOUBLE_EQ(shallow_flow_velocity(0.04, true), 20.3282 * 0.2);
  // A trapezoid 4 ft wide, 2 ft deep, 3:1 sides: A = 2 (4 + 6) = 20 sq ft,
  // P = 4 + 4 sqrt(10) ft.
  EXPECT_DOUBLE_EQ(trapezoid_area(4, 2, 3), 20);
  EXPECT_DOUBLE_EQ(trapezoid_wetted_perimeter(4, 2, 3), 4 + 4 * std::sqrt(10.0));
  FlowSegment ditch;
  ditch.type = SegmentType::Channel, ditch.trapezoid = true, ditch.width = 4, ditch.depth = 2, ditch.side_slope = 3;
  ditch.length = 1000, ditch.slope = 0.002, ditch.n = 0.03;
  EXPECT_DOUBLE_EQ(travel_time(ditch, 80),
                   1000 / (3600 * manning_velocity(20 / (4 + 4 * std::sqrt(10.0)), 0.002, 0.03)));
  // FAA: C 0.3, 400 ft at 2 %: 1.8 x 0.8 x 20 / 2^(1/3) = 22.86 min.
  EXPECT_NEAR(faa_overland_minutes(0.3, 400, 2), 22.86, 0.005);
  // Lag: 4000 ft, CN 80 (S 2.5 in), 4 %: 4000^0.8 x 3.5^0.7 / (1900 x 2)
  // = 0.4816 h, Tc = lag / 0.6.
  EXPECT_NEAR(watershed_lag(4000, 80, 4), 0.4816, 0.00005);
  FlowSegment lag;
  lag.type = SegmentType::Lag, lag.length = 4000, lag.slope = 4;
  EXPECT_DOUBLE_EQ(travel_time(lag, 80), watershed_lag(4000, 80, 4) / 0.6);
}

}  // namespace
}  // namespace kovril::hydrology
