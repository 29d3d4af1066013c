// The modified rational computation on its own: the durations it runs over,
// the inflow and volume of each row, and the maximum it keeps.

#include "rational/modified_rational.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "project/numbers.h"
#include "rational/rational_files.h"

namespace kovril::test {
namespace {

std::vector<ModifiedRationalRow> run(const RationalInputs& in, const IdCurve& curve, ModifiedRationalResult& result) {
  std::vector<ModifiedRationalRow> rows;
  result = compute_modified_rational(in, curve, [&](const ModifiedRationalRow& row) { rows.push_back(row); });
  return rows;
}

// The 60-minute curve runs 6 in/hr at 10 min, 4.75 at 20, 3.75 at 36 and
// 2.25 at 60, with slopes that are exact in binary, so its intensities are
// exact and every difference below comes from the inflow and volume.
TEST(ModifiedRationalTest, DurationsAndMaximumOverTheCases) {
  struct Case {
    const char* what;
    const char* curve;
    RationalInputs in;
    int rows;
    float first_t;
    ModifiedRationalResult expected;
  };
  const Case cases[] = {
      {"Tc 12.5: t from 12 to the last duration",
       "rational_60min.txt",
       {12.5f, 7.1f, 12.3f, 0.85f},
       49,
       12,
       {77730.84375f, 45, 33.325313568115234f}},
      {"Tc above the last duration: no row", "rational_60min.txt", {61, 7.1f, 12.3f, 0.85f}, 0, 0, {0, 0, 0}},
      {"Tc 60.5: the last duration is still a row",
       "rational_60min.txt",
       {60.5f, 7.1f, 12.3f, 0.85f},
       1,
       60,
       {59019, 60, 23.52375030517578f}},
      {"release above every inflow", "rational_60min.txt", {12.5f, 100, 12.3f, 0.85f}, 49, 12, {0, 0, 0}},
      {"inflow above the release but no positive volume", "rational_60min.txt", {12.5f, 5.7f, 1, 1}, 49, 12, {0, 0, 0}},
      {"maximum on the first duration, the next inflow equal to the release",
       "rational_60min.txt",
       {12.5f, 5.625f, 1, 1},
       49,
       12,
       {5.625f, 12, 5.75f}},
      {"release 0", "rational_60min.txt", {12.5f, 0, 12.3f, 0.85f}, 49, 12, {90331.203125f, 48, 31.365001678466797f}},
      {"equal volumes at 10 and 11: the earlier", "rational_equal_maxima.txt", {9, 5, 1, 1}, 7, 9, {1950, 10, 8}},
      {"Tc -0.5 starts at its floor, -1", "rational_equal_maxima.txt", {-0.5f, 5, 1, 1}, 17, -1, {3375, 10, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const IdCurve curve = load_fixture_curve(c.curve);
    ModifiedRationalResult result;
    const std::vector<ModifiedRationalRow> rows = run(c.in, curve, result);
    ASSERT_EQ(static_cast<int>(rows.size()), c.rows);
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const ModifiedRationalRow& row = rows[k];
      const float t = c.first_t + static_cast<float>(k);
      ASSERT_EQ(row.storm_duration, t);
      EXPECT_EQ(row.release_rate, c.in.qout) << "t = " << t;
      // Qin = C i A and V = t Qin 60 - (t + Tc) 0.5 Qout 60, each evaluated
      // in double and stored as a single.
      const float qin = static_cast<float>(double(c.in.c) * intensity_at(curve, t) * c.in.area);
      EXPECT_EQ(row.average_inflow, qin) << "t = " << t;
      const double v = double(t) * qin * 60 - (double(t) + c.in.tc) * 0.5 * c.in.qout * 60;
      EXPECT_EQ(row.required_detention, static_cast<float>(v)) << "t = " << t;
    }
    EXPECT_EQ(result.max_volume, c.expected.max_volume);
    EXPECT_EQ(result.max_volume_time, c.expected.max_volume_time);
    EXPECT_EQ(result.max_volume_inflow, c.expected.max_volume_inflow);
  }
}

TEST(ModifiedRationalTest, RowsWorkedByHand) {
  // C 1, A 2, Qout 3 cfs, Tc 12.5 min on the 60-minute curve.
  struct Case {
    float t;
    float qin;  // cfs
    float v;    // cu ft
  };
  const Case cases[] = {
      {12, 11.5f, 6075},   // 8280 - 2205
      {20, 9.5f, 8475},    // 11400 - 2925
      {36, 7.5f, 11835},   // 16200 - 4365
      {42, 6.75f, 12105},  // 17010 - 4905
      {60, 4.5f, 9675},    // 16200 - 6525
  };
  const IdCurve curve = load_fixture_curve("rational_60min.txt");
  ModifiedRationalResult result;
  const std::vector<ModifiedRationalRow> rows = run({12.5f, 3, 2, 1}, curve, result);
  ASSERT_EQ(rows.size(), 49u);
  for (const Case& c : cases) {
    const ModifiedRationalRow& row = rows.at(static_cast<std::size_t>(c.t - 12));
    EXPECT_EQ(row.storm_duration, c.t);
    EXPECT_EQ(row.average_inflow, c.qin) << "t = " << c.t;
    EXPECT_EQ(row.required_detention, c.v) << "t = " << c.t;
  }
  EXPECT_EQ(result.max_volume_time, 42);
  EXPECT_EQ(result.max_volume, 12105);
  EXPECT_EQ(result.max_volume_inflow, 6.75f);
}

TEST(ModifiedRationalTest, VolumesAreNotWorkedInSingles) {
  // Worked in singles step by step these volumes come out 74354.99 and
  // 77730.85; evaluated in double and then stored they are as below.
  const IdCurve curve = load_fixture_curve("rational_60min.txt");
  ModifiedRationalResult result;
  const std::vector<ModifiedRationalRow> rows = run({12.5f, 7.1f, 12.3f, 0.85f}, curve, result);
  ASSERT_EQ(rows.size(), 49u);
  EXPECT_EQ(rows[36 - 12].required_detention, 74355.0078125f);
  EXPECT_EQ(rows[45 - 12].required_detention, 77730.84375f);
  EXPECT_EQ(rows[13 - 12].required_detention, 40439.8125f);
}

// Durations count up a minute at a time from the floor of Tc. Below -2^24
// adding 1 rounds back on every other whole number (-2^24 - 4 + 1 rounds to
// -2^24 - 4): such a Tc is refused before any row rather than swept for ever.
TEST(ModifiedRationalTest, ATcTooFarBelowZeroToCountUpFromIsRefused) {
  ASSERT_EQ(single(-16777220.0 + 1), -16777220.0f) << "the clock this guards against";
  const IdCurve curve = load_fixture_curve("rational_60min.txt");
  for (const float tc : {-16777218.0f, -16777222.0f, -1e30f}) {
    int rows = 0;
    try {
      compute_modified_rational({tc, 7.1f, 12.3f, 0.85f}, curve, [&](const ModifiedRationalRow&) { ++rows; });
      ADD_FAILURE() << "Tc " << tc << " was swept";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.code(), ErrorCode::Overflow);
      EXPECT_NE(std::string(error.what()).find("is too far below 0 for the storm durations to count up from it"),
                std::string::npos)
          << error.what();
    }
    EXPECT_EQ(rows, 0) << tc;
  }
  // Tc above the curve's last duration gives no row whatever its size.
  ModifiedRationalResult result;
  EXPECT_TRUE(run({3e38f, 7.1f, 12.3f, 0.85f}, curve, result).empty());
}

}  // namespace
}  // namespace kovril::test
