// Cutting a long hydrograph to the points of a hydrograph file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "hydrology/hydrograph_points.h"

namespace kovril::hydrology {
namespace {

TEST(HydrographPoints, KeepsEndsAndPeakDropsTheFlattestFirst) {
  // A triangle with points on its straight flanks: only the corners matter.
  std::vector<HydrographPoint> points;
  for (int t = 0; t <= 10; ++t) points.push_back({double(t), double(t)});
  for (int t = 11; t <= 30; ++t) points.push_back({double(t), (30 - t) / 2.0});
  const std::vector<HydrographPoint> three = fewest_points(points, 3);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[1].time, 10);
  EXPECT_EQ(three[1].flow, 10);
  EXPECT_DOUBLE_EQ(hydrograph_volume(three), hydrograph_volume(points));
  EXPECT_DOUBLE_EQ(hydrograph_volume(points), (10 * 10 / 2.0 + 20 * 10 / 2.0) * 60);
  // Fewer points than the limit: as they are.
  EXPECT_EQ(fewest_points(three, 100).size(), 3u);
}

TEST(HydrographPoints, ACurveIn100PointsKeepsItsPeakAndVolume) {
  std::vector<HydrographPoint> points;
  for (int n = 0; n <= 1440; ++n) {
    const double t = n;
    points.push_back({t, 40 * std::exp(-std::pow((t - 740) / 30, 2)) + 2 * std::exp(-std::pow((t - 300) / 200, 2))});
  }
  const std::vector<HydrographPoint> cut = fewest_points(points, 100);
  ASSERT_EQ(cut.size(), 100u);
  EXPECT_EQ(cut.front().time, 0);
  EXPECT_EQ(cut.back().time, 1440);
  const auto peak = std::max_element(cut.begin(), cut.end(), [](auto& a, auto& b) { return a.flow < b.flow; });
  EXPECT_EQ(peak->time, 740);
  EXPECT_EQ(peak->flow, 40 + 2 * std::exp(-std::pow(440.0 / 200, 2)));
  EXPECT_NEAR(hydrograph_volume(cut) / hydrograph_volume(points), 1, 0.005);
  for (std::size_t i = 1; i < cut.size(); ++i) ASSERT_GT(cut[i].time, cut[i - 1].time);
}

}  // namespace
}  // namespace kovril::hydrology
