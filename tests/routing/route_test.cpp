// The step loop of a routing run on small tables: which steps record, what a
// record holds, the maxima and their indices, and how the results grow.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/run_time_error.h"
#include "routing/basin_test_support.h"
#include "routing/routing.h"

namespace kovril::test::basin {
namespace {

const Points no_outlet = {{0, 0}, {10, 0}};          // ft, cfs
const Points linear_storage = {{0, 0}, {1, 1000}};   // ft, cu ft

RoutingState state_of(const Points& hydrograph, const Points& storage, const Points& discharge) {
  RoutingState state;
  state.hydrograph = hydrograph_of(hydrograph);
  state.stage_storage = storage_curve_of(storage);
  state.stage_discharge = discharge_curve_of(discharge);
  return state;
}

std::vector<RoutingRecord> run(RoutingState& state, float printout_interval) {
  std::vector<RoutingRecord> records;
  route(state, printout_interval, [&](const RoutingRecord& r) { records.push_back(r); });
  return records;
}

// Record k of the results, numbered from 1 as the hand-worked cases count.
const RoutingRecord& record_number(const RoutingResults& results, std::size_t k) { return results.records.at(k - 1); }

// A largest-value index as the number of its record from 1; 0 for none.
int number_of(std::optional<std::size_t> index) { return index ? static_cast<int>(*index) + 1 : 0; }

// A largest-value index given as the number of its record from 1.
std::optional<std::size_t> index_of(int number) { return static_cast<std::size_t>(number - 1); }

// RoutingResults hold as the run's records what the sink was handed, in order.
void expect_results_hold(const RoutingResults& results, const std::vector<RoutingRecord>& records) {
  ASSERT_EQ(results.count, records.size());
  ASSERT_GE(results.records.size(), records.size());
  ASSERT_EQ(results.current().size(), records.size());
  for (std::size_t k = 1; k <= records.size(); ++k) {
    const RoutingRecord& r = records[k - 1];
    EXPECT_EQ(record_number(results, k).time, r.time) << k;
    EXPECT_EQ(record_number(results, k).inflow, r.inflow) << k;
    EXPECT_EQ(record_number(results, k).stage, r.stage) << k;
    EXPECT_EQ(record_number(results, k).outflow, r.outflow) << k;
    EXPECT_EQ(record_number(results, k).volume, r.volume) << k;
  }
}

std::vector<int> minutes_of(const std::vector<RoutingRecord>& records) {
  std::vector<int> minutes;
  for (const RoutingRecord& r : records) minutes.push_back(static_cast<int>(std::floor(r.time)));
  return minutes;
}

TEST(RouteTest, WholeMinuteStepsOfAHydrographStartingAtZero) {
  RoutingState state = state_of({{0, 2}, {7.5f, 2}}, linear_storage, no_outlet);
  const std::vector<RoutingRecord> records = run(state, 1);
  expect_results_hold(state.results, records);

  // The step after which each record was made, from its clock.
  const std::vector<float> clock = step_clocks(0, 800);
  std::vector<int> steps;
  for (const RoutingRecord& r : records) {
    const auto at = std::find(clock.begin() + 1, clock.end(), r.time);
    steps.push_back(at == clock.end() ? -1 : static_cast<int>(at - clock.begin()));
  }
  EXPECT_EQ(steps, (std::vector<int>{1, 101, 201, 301, 401, 500, 600, 700}));
  const float about[] = {0.01f, 1.01f, 2.01f, 3.01f, 4.01f, 5.00f, 6.00f, 7.00f};
  for (std::size_t i = 0; i < records.size() && i < 8; ++i) EXPECT_NEAR(records[i].time, about[i], 1e-3) << i;
}

// Far from 0 the single clock moves in steps of its own spacing (1/128
// minute from 65536 minutes, 1/64 from 131072), so that a minute has two
// steps within 0.01 minute above it, or one that is the whole minute itself:
// each whole-minute step, as the test on floor(t) and floor(100 t) / 100
// finds it, makes a record, and no other step does. The same below 0, and
// across it.
TEST(RouteTest, WholeMinuteStepsFarFromZero) {
  for (const float start : {1000.37f, 65534.996f, 131069.99f, 200000.5f, -2.5f, -1000.37f, -131072.5f}) {
    SCOPED_TRACE(start);
    const float end = start + 4;  // min
    RoutingState state = state_of({{start, 1}, {end, 1}}, linear_storage, no_outlet);
    const std::vector<RoutingRecord> records = run(state, 1);
    std::vector<float> expected;
    for (float t = start; t < end;) {
      t = std::min(static_cast<float>(double(t) + double(0.01f)), end);
      if (std::floor(double(t)) == std::floor(100 * double(t)) / 100) expected.push_back(t);
    }
    std::vector<float> times;
    for (const RoutingRecord& r : records) times.push_back(r.time);
    EXPECT_EQ(times, expected);
    EXPECT_GE(expected.size(), 4u);
  }
}

TEST(RouteTest, ThePrintoutIntervalCountsWholeMinutes) {
  struct Case {
    float interval;
    float end_time;  // min
    std::vector<int> minutes;
  };
  const Case cases[] = {
      {1, 21, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
      {5, 21, {0, 5, 10, 15, 20}},
      {3, 21, {0, 3, 6, 9, 12, 15, 18, 21}},
      {7, 20.5f, {0, 7, 14}},
      {5, 4, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("interval " + std::to_string(c.interval) + ", end " + std::to_string(c.end_time));
    RoutingState state = state_of({{0, 1}, {c.end_time, 1}}, linear_storage, no_outlet);
    const std::vector<RoutingRecord> records = run(state, c.interval);
    EXPECT_EQ(minutes_of(records), c.minutes);
    expect_results_hold(state.results, records);
  }
}

TEST(RouteTest, TheLastStepEndsAtTheEndTimeWithTheEndFlow) {
  RoutingState state = state_of({{0, 6}, {3, 6}}, linear_storage, no_outlet);
  // The reader takes the end flow from the last point; a value of its own
  // here shows where the inflow of the cut step comes from.
  state.hydrograph.end_flow = 9;
  const std::vector<RoutingRecord> records = run(state, 1);
  ASSERT_EQ(minutes_of(records), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(records.back().time, 3.0f) << "a cut step on a whole minute is a whole-minute step";
  EXPECT_EQ(records.back().inflow, 9.0f);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(records[i].inflow, 6.0f) << i;
}

TEST(RouteTest, TheFirstStepStartsFromNoInflow) {
  // From 3 minutes the clock after the first step, 3.00999999, is still in
  // minute 3; from 4 it is 4.01000023 and minute 4 has no whole-minute step.
  for (const float start : {0.0f, 3.0f}) {
    RoutingState state = state_of({{start, 10}, {start + 2, 10}}, linear_storage, no_outlet);
    const std::vector<RoutingRecord> records = run(state, 1);
    ASSERT_EQ(records.size(), 3u) << "start " << start;
    EXPECT_EQ(records[0].time, step_clocks(start, 1)[1]) << "start " << start;
    // (0 + 10 cfs) / 2 over 0.6 s: 3 cu ft, where an inflow of 10 before
    // the first step would give 6.
    EXPECT_FLOAT_EQ(records[0].volume, 3) << "start " << start;
    EXPECT_FLOAT_EQ(records[0].stage, 0.003f) << "start " << start;
  }
}

TEST(RouteTest, EqualLargestVolumesNameTheLastRecord) {
  // The inflow ends at 1 minute and nothing leaves: the volume stays.
  RoutingState state = state_of({{0, 0}, {0.5f, 6}, {1, 0}, {6, 0}}, linear_storage, no_outlet);
  const std::vector<RoutingRecord> records = run(state, 1);
  ASSERT_EQ(records.size(), 7u);
  for (std::size_t i = 2; i < records.size(); ++i) EXPECT_EQ(records[i].volume, records[1].volume) << i;
  EXPECT_GT(records[1].volume, records[0].volume);
  EXPECT_EQ(number_of(state.results.max_volume_index), 7);
  EXPECT_EQ(number_of(state.results.max_inflow_index), 1);
}

TEST(RouteTest, EqualLargestInflowsAndOutflowsNameTheFirstRecord) {
  // A plateau of 4 cfs from 1 to 4 minutes; any stage above 0.001 ft lets
  // out 3 cfs.
  RoutingState state = state_of({{0, 0}, {1, 4}, {4, 4}, {5, 0}}, linear_storage, {{0, 0}, {0.001f, 3}, {100, 3}});
  const std::vector<RoutingRecord> records = run(state, 1);
  ASSERT_EQ(records.size(), 6u);
  for (std::size_t i = 1; i <= 3; ++i) EXPECT_EQ(records[i].inflow, 4.0f) << i;
  for (std::size_t i = 1; i < records.size(); ++i) EXPECT_EQ(records[i].outflow, 3.0f) << i;
  EXPECT_LT(records[0].inflow, 4.0f);
  EXPECT_LT(records[0].outflow, 3.0f);
  EXPECT_EQ(number_of(state.results.max_inflow_index), 2);
  EXPECT_EQ(number_of(state.results.max_outflow_index), 2);
}

TEST(RouteTest, AnOutflowBelowZeroIsRecordedAsNone) {
  const Points hydrograph = {{0, 0}, {1, 6}, {3, 0}};
  RoutingState closed = state_of(hydrograph, linear_storage, no_outlet);
  RoutingState negative = state_of(hydrograph, linear_storage, {{0, -5}, {10, -1}});
  const std::vector<RoutingRecord> expected = run(closed, 1);
  const std::vector<RoutingRecord> records = run(negative, 1);
  ASSERT_EQ(records.size(), expected.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].outflow, 0.0f) << i;
    EXPECT_EQ(records[i].volume, expected[i].volume) << i << ": nothing was taken out";
  }
  EXPECT_EQ(number_of(negative.results.max_outflow_index), 0) << "no outflow above 0 was recorded";
}

TEST(RouteTest, AVolumeBelowZeroIsRecordedAndTheRunGoesOn) {
  RoutingState state = state_of({{0, 0}, {3, 0}}, linear_storage, {{-10, 1}, {10, 1}});
  const std::vector<RoutingRecord> records = run(state, 1);
  ASSERT_EQ(minutes_of(records), (std::vector<int>{0, 1, 2, 3}));
  // 1 cfs for 0.6 s a step, from an empty basin.
  EXPECT_FLOAT_EQ(records[0].volume, -0.6f);
  // The stage is that of the volume before the step's outflow left.
  EXPECT_FLOAT_EQ(records[0].stage, 0.0f);
  EXPECT_NEAR(records[1].volume, -60.6, 0.01);
  EXPECT_NEAR(records[2].stage, (records[2].volume + 0.6) / 1000, 1e-6);
  EXPECT_NEAR(records[3].volume, -180.6, 0.01);  // 301 steps, the last one cut
}

TEST(RouteTest, IndicesKeepEarlierValuesWhenNoRecordQualifies) {
  struct Case {
    const char* name;
    Points hydrograph, discharge;
    int volume_index, inflow_index, outflow_index;
  };
  const Case cases[] = {
      {"no records: the end time is the start time", {{5, 1}, {5, 1}}, no_outlet, 7, 8, 9},
      {"no inflow and a volume below 0", {{0, 0}, {2, 0}}, {{-10, 1}, {10, 1}}, 7, 8, 1},
      {"no outflow", {{0, 0}, {1, 6}, {2, 0}}, no_outlet, 3, 2, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoutingState state = state_of(c.hydrograph, linear_storage, c.discharge);
    state.results.count = 5;
    state.results.max_volume_index = index_of(7);
    state.results.max_inflow_index = index_of(8);
    state.results.max_outflow_index = index_of(9);
    run(state, 1);
    EXPECT_EQ(number_of(state.results.max_volume_index), c.volume_index);
    EXPECT_EQ(number_of(state.results.max_inflow_index), c.inflow_index);
    EXPECT_EQ(number_of(state.results.max_outflow_index), c.outflow_index);
  }
}

// Two runs on one state, worked by hand. The basin lets out 0.5 cfs at any
// stage, 0.3 cu ft a step; the stage is that of the volume before the step's
// outflow left, at 1 ft per 1000 cu ft. The first storm rises to 6 cfs at
// 1 minute and is over at 2: 180 cu ft in by minute 1, 360 by minute 2, and
// the clock is cut to the end time on step 401. The second, shorter run
// (3 cfs for 2 minutes, 201 steps) overwrites records 1 to 3 only.
TEST(RouteTest, AHandWorkedRunAndTheStaleRecordsAShorterRunLeaves) {
  struct Expected {
    float time, inflow, stage, outflow, volume;
  };
  const auto expect_records = [](const RoutingResults& results, int from, const std::vector<Expected>& records) {
    for (std::size_t i = 0; i < records.size(); ++i) {
      const auto k = static_cast<std::size_t>(from) + i;
      SCOPED_TRACE("record " + std::to_string(k));
      const Expected& e = records[i];
      ASSERT_LE(k, results.records.size());
      const RoutingRecord& r = record_number(results, k);
      EXPECT_NEAR(r.time, e.time, 1e-4);
      EXPECT_NEAR(r.inflow, e.inflow, 1e-4);
      EXPECT_NEAR(r.stage, e.stage, 1e-5);
      EXPECT_EQ(r.outflow, e.outflow);
      EXPECT_NEAR(r.volume, e.volume, 0.01);
    }
  };
  const Points half_cfs = {{0, 0.5f}, {10, 0.5f}};
  RoutingState state = state_of({{0, 0}, {1, 6}, {2, 0}, {4, 0}}, linear_storage, half_cfs);
  ASSERT_EQ(run(state, 1).size(), 5u);
  const std::vector<Expected> first = {
      {0.01f, 0.06f, 0.000018f, 0.5f, 0.018f - 0.3f},           // (0 + 0.06) / 2 cfs over 0.6 s
      {1.01f, 5.94f, 0.153582f, 0.5f, 183.582f - 30.3f},  // 180 + 3.582 in, 101 steps out
      {2.01f, 0, 0.3f, 0.5f, 360 - 60.3f},
      {3.01f, 0, 0.27f, 0.5f, 360 - 90.3f},
      {4, 0, 0.24f, 0.5f, 360 - 120.3f},  // the cut step lets out a whole step's 0.3 cu ft
  };
  EXPECT_EQ(state.results.count, 5u);
  expect_records(state.results, 1, first);
  EXPECT_EQ(number_of(state.results.max_volume_index), 3);
  EXPECT_EQ(number_of(state.results.max_inflow_index), 2);
  EXPECT_EQ(number_of(state.results.max_outflow_index), 1) << "the first of equal outflows";
  EXPECT_NEAR(routing_maximum(state.results).volume, 299.7, 0.01);
  EXPECT_NEAR(routing_maximum(state.results).time, 2.01, 1e-4);

  state.hydrograph = hydrograph_of({{0, 3}, {2, 3}});
  ASSERT_EQ(run(state, 1).size(), 3u);
  EXPECT_EQ(state.results.count, 3u);
  expect_records(state.results, 1,
                 {
                     {0.01f, 3, 0.0009f, 0.5f, 0.6f},       // 0.9 in on the first step
                     {1.01f, 3, 0.1509f, 0.5f, 150.6f},     // then 1.8 in, 0.3 out a step
                     {2, 3, 0.3009f, 0.5f, 300.6f},
                 });
  // Past the count the first run's records stay, for the graphs.
  ASSERT_EQ(state.results.records.size(), 5u);
  expect_records(state.results, 4, {first[3], first[4]});
  EXPECT_EQ(number_of(state.results.max_volume_index), 3);
  EXPECT_EQ(number_of(state.results.max_inflow_index), 1) << "the first of equal inflows";
  EXPECT_EQ(number_of(state.results.max_outflow_index), 1);
  EXPECT_NEAR(routing_maximum(state.results).volume, 300.6, 0.01);
  EXPECT_EQ(routing_maximum(state.results).time, 2.0f);
}

TEST(RouteTest, ARunWithoutStepsRecordsNothing) {
  RoutingState state = state_of({{5, 1}, {5, 1}}, linear_storage, no_outlet);
  state.results.count = 5;
  EXPECT_TRUE(run(state, 1).empty());
  EXPECT_EQ(state.results.count, 0u);
}

TEST(RouteTest, MoreThanAThousandRecordsAreAllKept) {
  RoutingState state = state_of({{0, 0}, {1100, 1}}, linear_storage, no_outlet);
  const std::vector<RoutingRecord> records = run(state, 1);
  ASSERT_EQ(records.size(), 1101u) << "one record for each minute 0 to 1100";
  expect_results_hold(state.results, records);
  EXPECT_EQ(std::floor(record_number(state.results, 1001).time), 1000);
  EXPECT_EQ(record_number(state.results, 1101).time, 1100.0f);

  // A shorter run after it overwrites only the records it makes.
  const RoutingResults before = state.results;
  state.hydrograph = hydrograph_of({{0, 0}, {2, 1}});
  ASSERT_EQ(run(state, 1).size(), 3u);
  EXPECT_EQ(state.results.count, 3u);
  const auto same_record = [](const RoutingRecord& a, const RoutingRecord& b) {
    return a.time == b.time && a.inflow == b.inflow && a.stage == b.stage && a.outflow == b.outflow &&
           a.volume == b.volume;
  };
  EXPECT_EQ(state.results.records.size(), before.records.size());
  EXPECT_TRUE(std::equal(before.records.begin() + 3, before.records.end(), state.results.records.begin() + 3,
                         state.results.records.end(), same_record));
}

// Each value a step stores is checked as the step is specified: the first
// that fails raises, on its step, and the run stops with the state of the
// step before. A run of the same basin that ends on the clock of that step
// before makes the same steps without the error, and must leave the same
// totals, results and records.
TEST(RouteTest, AnErrorStopsTheRunOnTheStepThatRaisesIt) {
  constexpr float huge = 3e38f;  // cfs, near the largest single (3.4e38)
  const Points six_cfs = {{0, 6}, {10, 6}};
  struct Case {
    const char* name;
    Points hydrograph, storage, discharge;
    ErrorCode error;
    int step;  // the step that raises, from 1
  };
  // 6 cfs bring 1.8 cu ft in the first step and 3.6 in each after it:
  // 1.8 + 3.6 (k - 1) cu ft after the inflow of step k, with no outflow.
  const Case cases[] = {
      // Above 100 cu ft, from step 29 (102.6), the last two storages are
      // equal.
      {"the stage on equal storages", six_cfs, {{0, 0}, {1, 100}, {2, 100}}, no_outlet, ErrorCode::DivisionByZero, 29},
      // Above 0.05 ft, from step 15 (52.2 cu ft), the last two stages are
      // equal.
      {"the outflow on equal stages", six_cfs, linear_storage, {{0, 0}, {0.05f, 0}, {0.05f, 1}},
       ErrorCode::DivisionByZero, 15},
      // The interval from 0.25 to 0.5 minute rises by 3e38 cfs: a slope of
      // 1.2e39, divided on step 25, the first clock above 0.25.
      {"an inflow slope out of range", {{0, 6}, {0.25f, 6}, {0.5f, huge}, {10, huge}}, linear_storage, no_outlet,
       ErrorCode::Overflow, 25},
      // 9e37 cu ft after step 1, 2.7e38 after step 2, 4.5e38 on step 3; on
      // step 2 the sum of the values is beyond the largest single as well,
      // while each of them is not.
      {"the volume after the inflow", {{0, huge}, {10, huge}}, linear_storage, no_outlet, ErrorCode::Overflow, 3},
      // -3e38 cfs for each foot: beyond the largest single below 0 above
      // 1.134 ft (1134 cu ft), on step 316. Held at 0, the outflow would
      // hide it.
      {"an outflow below 0 out of range", six_cfs, linear_storage, {{0, 0}, {1, -huge}}, ErrorCode::Overflow, 316},
      // A slope of -3e41 cfs/ft, divided on the first step.
      {"on the first step", six_cfs, linear_storage, {{0, 0}, {0.001f, -huge}}, ErrorCode::Overflow, 1},
  };
  const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoutingState failing = state_of(c.hydrograph, c.storage, c.discharge);
    std::vector<RoutingRecord> records;
    std::optional<ErrorCode> raised;
    try {
      route(failing, 1, [&](const RoutingRecord& r) { records.push_back(r); });
    } catch (const RunTimeError& e) {
      raised = e.code();
    }
    ASSERT_EQ(raised, c.error);
    const StepTotals& t = failing.totals;
    EXPECT_EQ(t.steps, c.step - 1);
    const float before = step_clocks(0, c.step - 1).back();  // min
    EXPECT_EQ(t.final_time, c.step > 1 ? before : 0.0f);

    RoutingState stopped = state_of(c.hydrograph, c.storage, c.discharge);
    stopped.hydrograph.end_time = before;
    const std::vector<RoutingRecord> expected = run(stopped, 1);
    const StepTotals& e = stopped.totals;
    ASSERT_EQ(e.steps, c.step - 1);
    EXPECT_EQ(t.inflow_volume, e.inflow_volume);
    EXPECT_EQ(t.outflow_volume, e.outflow_volume);
    for (const auto& [got, want] : {std::pair{t.final_volume, e.final_volume}, {t.final_time, e.final_time},
                                    {t.final_inflow, e.final_inflow}, {t.outflow.value, e.outflow.value},
                                    {t.outflow.time, e.outflow.time}, {t.stage.value, e.stage.value},
                                    {t.stage.time, e.stage.time}, {t.volume.value, e.volume.value},
                                    {t.volume.time, e.volume.time}})
      EXPECT_EQ(bits(got), bits(want));
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      const RoutingRecord& r = records[i];
      const RoutingRecord& x = expected[i];
      EXPECT_EQ(std::vector({bits(r.time), bits(r.inflow), bits(r.stage), bits(r.outflow), bits(r.volume)}),
                std::vector({bits(x.time), bits(x.inflow), bits(x.stage), bits(x.outflow), bits(x.volume)}))
          << "record " << i + 1;
    }
    expect_results_hold(failing.results, records);
    EXPECT_EQ(failing.results.max_volume_index, stopped.results.max_volume_index);
    EXPECT_EQ(failing.results.max_inflow_index, stopped.results.max_inflow_index);
    EXPECT_EQ(failing.results.max_outflow_index, stopped.results.max_outflow_index);
  }
}

// The clock t = single(previous + 0.01) moves on only while half the spacing
// of singles around t is below the step: from -2^18 to just below 2^18.
TEST(RouteTest, TheClockAdvancesFromMinusToJustBelowTwoToTheEighteen) {
  const float limit = longest_routed_time;
  ASSERT_EQ(limit, 262144.0f);
  EXPECT_TRUE(routing_clock_advances(std::nextafter(limit, 0.0f)));
  EXPECT_FALSE(routing_clock_advances(limit));
  EXPECT_TRUE(routing_clock_advances(-limit));
  EXPECT_FALSE(routing_clock_advances(std::nextafter(-limit, -1e9f)));
  EXPECT_TRUE(routing_clock_advances(0));
}

// A run whose clock would stop short of the hydrograph's end is refused
// before any step, with both times named; one that reaches it is not.
TEST(RouteTest, AHydrographBeyondTheClocksReachIsRefusedBeforeAnyStep) {
  struct Case {
    const char* what;
    Points hydrograph;
    const char* refusal;  // a part of the message; null when the run is taken
  };
  const float past = std::nextafter(longest_routed_time, 1e9f);
  const Case cases[] = {
      {"ending at 2^18", {{0, 0}, {longest_routed_time, 0}}, nullptr},
      {"starting at -2^18", {{-longest_routed_time, 0}, {0, 0}}, nullptr},
      {"no step, far out", {{1e30f, 0}, {1e30f, 0}}, nullptr},
      {"ending a shade past 2^18", {{0, 0}, {past, 1}}, "ends at 262144.03 min"},
      {"ending at 300000", {{0, 0}, {10, 5}, {300000, 0}}, "ends at 300000 min"},
      {"starting before -2^18", {{-300000, 0}, {0, 0}}, "starts at -300000 min"},
  };
  for (const Case& c : cases) {
    RoutingState state = state_of(c.hydrograph, linear_storage, no_outlet);
    if (!c.refusal) {
      EXPECT_NO_THROW(check_routing_clock(state.hydrograph)) << c.what;
      continue;
    }
    state.results.count = 7;
    try {
      run(state, 1);
      ADD_FAILURE() << c.what << ": routed";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.code(), ErrorCode::Overflow) << c.what;
      const std::string message = error.what();
      EXPECT_NE(message.find(c.refusal), std::string::npos) << c.what << ": " << message;
      EXPECT_NE(message.find("follows a hydrograph from -262144 to 262144 min only"), std::string::npos) << message;
    }
    EXPECT_EQ(state.results.count, 7u) << c.what << ": no step was made";
  }
}

// A drain-down that would pass the clock's reach ends there, said so,
// rather than stepping on a clock that no longer moves (with no outlet the
// volume never falls, and nothing else would end it).
TEST(RouteTest, ADrainDownEndsWhereTheClockStops) {
  RoutingState state = state_of({{0, 0}, {262100, 0}}, linear_storage, no_outlet);
  state.totals.final_time = 262100;
  state.totals.final_volume = 500;
  state.totals.volume = StepPeak{500, 262100};
  int records = 0;
  const DrainDown drain = drain_down(state, 10, 72 * 60, [&](const RoutingRecord&) { ++records; });
  EXPECT_TRUE(drain.clock_ended);
  EXPECT_FALSE(drain.drained);
  EXPECT_EQ(drain.time, longest_routed_time);
  EXPECT_EQ(drain.volume_left, 500);
  EXPECT_EQ(records, 4) << "at 262110, 262120, 262130 and 262140 min";

  state.totals.final_time = 100;
  EXPECT_FALSE(drain_down(state, 10, 60, [](const RoutingRecord&) {}).clock_ended) << "within the clock's reach";
}

}  // namespace
}  // namespace kovril::test::basin
