// The unit hydrograph: a textbook's peak, hand-worked convolutions, the
// mass balance and the choice of the step.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "hydrology/rainfall_distribution.h"
#include "hydrology/runoff.h"
#include "hydrology/unit_hydrograph.h"

namespace kovril::hydrology {
namespace {

// Chow, Maidment and Mays, Applied Hydrology (1988), Example 7.7.1: a
// 10-minute SCS unit hydrograph of 3.0 km2, Tc 1.25 h: tp = 0.75 h,
// Tp = 0.833 h, qp = 2.08 A / Tp = 7.49 m3/s per cm (2.08 is 484 in SI,
// rounded: the exact factor gives 7.50).
TEST(UnitHydrograph, TextbookPeak) {
  const double tp = time_to_peak(10, 75);
  EXPECT_NEAR(tp, 50, 1e-12);  // 0.833 h
  const double acres = 3.0e6 / (0.3048 * 0.3048) / square_feet_per_acre;
  const double cfs_per_inch = unit_peak(acres, tp);
  const double m3s_per_cm = cfs_per_inch * 0.3048 * 0.3048 * 0.3048 / 2.54;
  EXPECT_NEAR(m3s_per_cm, 7.49, 0.015);
}

TEST(UnitHydrograph, TwoOrdinateRainfallByHand) {
  // Runoff of 1 in then 2 in on u = 0, 1, 3, 1, 0 cfs/in:
  // q0 = 0, q1 = 1, q2 = 3 + 2 = 5, q3 = 1 + 6 = 7, q4 = 0 + 2 = 2, q5 = 0.
  EXPECT_EQ(convolve({1, 2}, {0, 1, 3, 1, 0}), (std::vector<double>{0, 1, 5, 7, 2, 0}));
  // A step of no runoff between: the second pulse drives u from step 2,
  // q2 = 0.5 x 1 + 1 x 0, q3 = 1 x 2, q4 = 1 x 1.
  EXPECT_EQ(convolve({0.5, 0, 1}, {0, 2, 1}), (std::vector<double>{0, 1, 0.5, 2, 1}));
}

TEST(UnitHydrograph, TableAndItsVolume) {
  EXPECT_EQ(dimensionless_flow(0), 0.0);
  EXPECT_EQ(dimensionless_flow(1), 1.0);
  EXPECT_DOUBLE_EQ(dimensionless_flow(2.2), 0.207);
  EXPECT_DOUBLE_EQ(dimensionless_flow(1.05), 0.995);
  EXPECT_EQ(dimensionless_flow(5), 0.0);
  // 1 in on 640 ac is 2,323,200 cu ft; the table's trapezoids hold
  // 1.33595 Tp qp against 645.33 / 484 = 1.33333: 0.196 % more, whatever
  // the area and Tp, on a step fine enough.
  for (const double prf : {484.0, 300.0, 600.0}) {
    const double tp = 30, qp = unit_peak(640, tp, prf);
    const std::vector<double> u = unit_hydrograph(0.1, tp, qp, prf);
    const double volume = std::accumulate(u.begin(), u.end(), 0.0) * 0.1 * 60;
    EXPECT_NEAR(volume / 2323200 - 1, 0.0019625, 2e-5) << "PRF " << prf;
    EXPECT_DOUBLE_EQ(*std::max_element(u.begin(), u.end()), qp) << "PRF " << prf;
  }
  EXPECT_DOUBLE_EQ(dimensionless_end(484), 5);
  EXPECT_GT(dimensionless_end(300), 5);
  EXPECT_LT(dimensionless_end(600), 5);
}

TEST(UnitHydrograph, StepChoice) {
  // 2/15 Tc: 4 min for Tc 30, 6 for 45, 1 for 8, 0.5 for 4.
  EXPECT_EQ(default_step(30), 4);
  EXPECT_EQ(default_step(45), 6);
  EXPECT_EQ(default_step(8), 1);
  EXPECT_EQ(default_step(4), 0.5);
  EXPECT_EQ(default_step(600), 60);
  EXPECT_TRUE(step_within_recommended(4, 30));
  EXPECT_FALSE(step_within_recommended(4.01, 30));
  EXPECT_NEAR(longest_step(30), 5.142857, 1e-6);  // 0.25 Tp exactly there
  EXPECT_NEAR(longest_step(30), 0.25 * time_to_peak(longest_step(30), 30), 1e-12);
}

TEST(UnitHydrograph, StormVolumeIsTheRunoffOverTheArea) {
  // 12 ac, CN 75, Tc 30 min, 5.2 in of Type II at a 4-minute step.
  DrainageArea area;
  area.area_acres = 12, area.curve_number = 75, area.tc_minutes = 30, area.step = 4;
  const StormHydrograph h = storm_hydrograph(area, *nrcs_distribution("II"), 5.2);
  EXPECT_DOUBLE_EQ(h.runoff_depth, runoff_depth(5.2, 75));
  EXPECT_DOUBLE_EQ(h.runoff_volume, runoff_depth(5.2, 75) / 12 * 12 * 43560);
  // The flows hold the runoff times the unit hydrograph's volume at this
  // step (Tp = 4 / 2 + 0.6 x 30 = 20 min), which is within 0.1 % of 1 in over the area.
  const std::vector<double> u = unit_hydrograph(4, 20, unit_peak(12, 20), 484);
  const double unit_volume = std::accumulate(u.begin(), u.end(), 0.0) * 4 * 60;
  EXPECT_NEAR(h.volume / (h.runoff_depth * unit_volume), 1, 1e-12);
  EXPECT_NEAR(unit_volume / (12 * 43560 / 12.0), 1, 0.001);
  EXPECT_NEAR(h.volume_difference() / h.runoff_volume, unit_volume / (12 * 43560 / 12.0) - 1, 1e-12);
  EXPECT_EQ(h.flow.front(), 0.0);
  EXPECT_NEAR(h.flow.back(), 0.0, 1e-12);
  // The peak comes soon after the burst at 12 h.
  EXPECT_GT(h.peak_time, 720);
  EXPECT_LT(h.peak_time, 780);
  EXPECT_EQ(h.flow.size(), h.rainfall.size());
  EXPECT_DOUBLE_EQ(h.rainfall.back(), 5.2);
}

}  // namespace
}  // namespace kovril::hydrology
