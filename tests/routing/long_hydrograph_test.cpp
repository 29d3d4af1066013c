// Hydrographs longer than the files' 100 points, handed to the routing by a
// computation: a 24-hour NRCS storm at a 1-minute step routed whole, and
// against its 100-point hydrograph file.

#include <gtest/gtest.h>

#include <algorithm>

#include "hydrology/hydrograph_points.h"
#include "hydrology/rainfall_distribution.h"
#include "hydrology/unit_hydrograph.h"
#include "routing/basin_test_support.h"
#include "routing/routing.h"

namespace kovril::test::basin {
namespace {

// A pond of 60,000 cu ft per ft of depth over 6 ft, its outflow rising
// from 0 to 30 cfs.
const Points storage = {{0, 0}, {6, 360000}};
const Points discharge = {{0, 0}, {1, 4}, {3, 10}, {6, 30}};

struct Routed {
  StepTotals totals;
  std::size_t records = 0;
};

Routed route_through_pond(Hydrograph hydrograph) {
  RoutingState state;
  state.hydrograph = std::move(hydrograph);
  state.stage_storage = storage_curve_of(storage);
  state.stage_discharge = discharge_curve_of(discharge);
  route(state, 10, [](const RoutingRecord&) {});
  return {state.totals, state.results.count};
}

TEST(LongHydrograph, PointsFromAComputationMakeAHydrographOfAnyLength) {
  std::vector<float> times, flows;
  for (int t = 0; t <= 1440; ++t) times.push_back(float(t)), flows.push_back(t < 720 ? float(t) / 72 : float(1440 - t) / 72);
  const Hydrograph h = hydrograph_of_points(times, flows);
  EXPECT_EQ(h.count, 1441);
  EXPECT_EQ(h.start_time, 0);
  EXPECT_EQ(h.end_time, 1440);
  EXPECT_EQ(h.end_flow, 0);
  EXPECT_EQ(h.time[1441], 1440);
  EXPECT_EQ(inflow_at_time(h, 360.5f), 360.5f / 72);
  EXPECT_THROW(hydrograph_of_points(std::vector<float>{0}, std::vector<float>{0}), std::invalid_argument);
  EXPECT_THROW(hydrograph_of_points(times, std::vector<float>{0, 1}), std::invalid_argument);
  // A triangle of 1441 points routes as its three corners do.
  const Routed whole = route_through_pond(h);
  const Routed corners = route_through_pond(hydrograph_of({{0, 0}, {720, 10}, {1440, 0}}));
  EXPECT_EQ(whole.records, corners.records);
  EXPECT_NEAR(whole.totals.inflow_volume / corners.totals.inflow_volume, 1, 1e-6);
  EXPECT_NEAR(whole.totals.stage.value / corners.totals.stage.value, 1, 1e-5);
}

TEST(LongHydrograph, A24HourStormRoutedWholeAndFromItsFile) {
  // 12 ac, CN 75, Tc 30 min, 5.2 in of Type II at a 1-minute step.
  hydrology::DrainageArea area;
  area.area_acres = 12, area.curve_number = 75, area.tc_minutes = 30, area.step = 1;
  const hydrology::StormHydrograph storm = hydrology::storm_hydrograph(area, *hydrology::nrcs_distribution("II"), 5.2);
  ASSERT_GT(storm.flow.size(), 1441u);
  std::vector<float> times, flows;
  std::vector<hydrology::HydrographPoint> points;
  for (std::size_t n = 0; n < storm.flow.size(); ++n) {
    times.push_back(float(n));
    flows.push_back(float(storm.flow[n]));
    points.push_back({double(n), storm.flow[n]});
  }
  const Routed whole = route_through_pond(hydrograph_of_points(times, flows));

  Points file;
  for (const hydrology::HydrographPoint& p : hydrology::fewest_points(points, 100)) file.push_back({float(p.time), float(p.flow)});
  ASSERT_EQ(file.size(), 100u);
  const Routed cut = route_through_pond(hydrograph_of(file));
  // The 100 points keep the volume within 0.5 % and the routed peak close.
  EXPECT_NEAR(cut.totals.inflow_volume / whole.totals.inflow_volume, 1, 0.005);
  EXPECT_NEAR(cut.totals.outflow.value / whole.totals.outflow.value, 1, 0.005);
  EXPECT_NEAR(cut.totals.stage.value / whole.totals.stage.value, 1, 0.005);
  EXPECT_GT(whole.totals.stage.value, 0.5);
  EXPECT_LT(whole.totals.stage.value, 6);
}

}  // namespace
}  // namespace kovril::test::basin
