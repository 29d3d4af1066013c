// The intensity/duration curve reader and its lookup, on the curve files of
// tests/data and on files made by the test.

#include "drainage/id_curve.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "app/program.h"
#include "support/fake_platform.h"
#include "support/work_folder.h"
#include "ui/file_trap.h"

namespace kovril::test::drainage {
namespace {

// Each test works in its own folder and goes through `read` and `lookup_error`, which turn an
// exception into an optional error code: nullopt means the call succeeded. An exception of another
// type is not caught and fails the test.
class IdCurveTest : public ::testing::Test {
 protected:
  void SetUp() override { folder.enter(); }
  void TearDown() override { folder.leave(); }

  // Reads `name`; the code of the error, if any, which must name the file.
  std::optional<ErrorCode> read(const std::string& name) {
    try {
      // The assignment happens only when the read returns, so after a failed read `curve` still
      // holds the curve of the last good one. `error` likewise keeps its old text after a read
      // that succeeds.
      curve = read_id_curve(name);
    } catch (const FileError& e) {
      EXPECT_EQ(e.file(), name);
      error = e.what();
      return e.code();
    }
    return std::nullopt;
  }
  std::optional<ErrorCode> read_fixture(const std::string& fixture) { return read(fixture_path(fixture)); }

  // The intensity itself is dropped; only the way the lookup ends matters here.
  std::optional<ErrorCode> lookup_error(float t) const {
    try {
      intensity_at(curve, t);
    } catch (const RunTimeError& e) {
      return e.code();
    }
    return std::nullopt;
  }

  FakePlatform fake;
  // Built from `fake`, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  Context ctx{fake.platform};
  IdCurve curve;
  std::string error;  // the message of the last failed read
  WorkFolder folder;
};

TEST_F(IdCurveTest, TheTestCurveReadsWhateverItsLineEnds) {
  for (const char* fixture : {"id_test.txt", "id_test_lf.txt", "id_test_ctrl_z.txt"}) {
    SCOPED_TRACE(fixture);
    ASSERT_EQ(read_fixture(fixture), std::nullopt);
    EXPECT_EQ(curve.description, "TEST");
    EXPECT_EQ(curve.last_duration, 64);
    EXPECT_EQ(curve.pair_count, 5);
    // Slot 0 is unused and stays 0: pair i stands in slot i, so the five pairs fill slots 1 to 5
    // and slot 6, just past them, is still 0.
    const float durations[] = {0, 4, 8, 16, 32, 64, 0};
    for (std::size_t i = 0; i < std::size(durations); ++i) EXPECT_EQ(curve.durations[i], durations[i]) << i;
    // Intensities are indexed by the minute and not by the pair: the pair 16, 4 puts 4 at index
    // 16. Every minute without a pair must read 0.
    const std::map<std::size_t, float> named = {{4, 8}, {8, 6}, {16, 4}, {32, 3}, {64, 2}};
    for (std::size_t minute = 0; minute <= max_curve_minutes; ++minute) {
      const auto pair = named.find(minute);
      EXPECT_EQ(curve.intensity_by_minute[minute], pair == named.end() ? 0 : pair->second) << "minute " << minute;
    }
  }
}

TEST_F(IdCurveTest, LookupInterpolatesOnTheTestCurve) {
  ASSERT_EQ(read_fixture("id_test.txt"), std::nullopt);
  struct Case {
    float minutes;
    float intensity;  // in/hr
  };
  // Between two pairs the intensity follows a straight line. At 6 minutes, between 4 (8 in/hr) and
  // 8 (6 in/hr), it is 8 + 2 * (6 - 8) / 4 = 7. The same line carried back to 2 minutes gives 8 +
  // 2 = 9, and to 0 minutes 10. At a duration of the curve the result is exactly the intensity of
  // its pair.
  const Case cases[] = {
      {6, 7}, {12, 5}, {16, 4}, {24, 3.5}, {64, 2},
      {2, 9},  // below the first duration the first interval is extended
      {4, 8}, {8, 6},  {32, 3}, {0, 10},   {48, 2.5},
  };
  for (const Case& c : cases) EXPECT_EQ(intensity_at(curve, c.minutes), c.intensity) << "at " << c.minutes << " min";
}

TEST_F(IdCurveTest, LookupsThatFindNoIntervalRaiseCodeFive) {
  struct Case {
    const char* fixture;
    float minutes;
  };
  // Nothing is extended past the last duration, so 64.001 already fails on a curve that ends at
  // 64. An interval takes two pairs: with a single pair even a time below or at 4 minutes has no
  // answer, and without pairs not even 0 has one.
  const Case cases[] = {
      {"id_test.txt", 64.001f}, {"id_test.txt", 100},           {"id_test.txt", 500},           {"id_one_pair.txt", 4},
      {"id_one_pair.txt", 2},   {"id_description_only.txt", 0}, {"id_description_only.txt", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " at " + std::to_string(c.minutes));
    ASSERT_EQ(read_fixture(c.fixture), std::nullopt);
    EXPECT_EQ(lookup_error(c.minutes), ErrorCode::InvalidArgument);
  }
}

TEST_F(IdCurveTest, ADescriptionAloneHasNoPairsAndLeavesNothingOfTheCurveBefore) {
  ASSERT_EQ(read_fixture("id_test.txt"), std::nullopt);
  ASSERT_EQ(read_fixture("id_description_only.txt"), std::nullopt);
  EXPECT_EQ(curve.description, "ONLY A DESCRIPTION");
  EXPECT_EQ(curve.last_duration, 0);
  EXPECT_EQ(curve.pair_count, 0);
  // The whole tables are compared, not just the first slots, because the curve read before had
  // filled entries as far as minute 64.
  for (std::size_t i = 0; i < curve.durations.size(); ++i) EXPECT_EQ(curve.durations[i], 0) << i;
  for (std::size_t m = 0; m < curve.intensity_by_minute.size(); ++m) EXPECT_EQ(curve.intensity_by_minute[m], 0) << m;
}

TEST_F(IdCurveTest, AFractionalDurationStoresItsIntensityAtTheNearestMinute) {
  ASSERT_EQ(read_fixture("id_fractional.txt"), std::nullopt);
  // The duration keeps its fraction; only the index into the intensities is rounded, with ties
  // going to the even minute.
  EXPECT_EQ(curve.durations[2], 7.5f);
  EXPECT_EQ(curve.intensity_by_minute[8], 6);  // 7.5 rounds to the even minute
  EXPECT_EQ(curve.intensity_by_minute[7], 0);
  EXPECT_EQ(curve.durations[3], 10.5f);
  EXPECT_EQ(curve.intensity_by_minute[10], 5);  // so does 10.5
  EXPECT_EQ(curve.intensity_by_minute[11], 0);
  // The interval runs from the exact duration with the intensity of its minute.
  EXPECT_EQ(intensity_at(curve, 7.5f), 6);
  // From 7.5 (6 in/hr) to 10.5 (5 in/hr): 6 + 1.5 * (5 - 6) / 3 = 5.5. Had the rounded minutes 8
  // and 10 served as the ends, 9 minutes would give the same 5.5, so the next check is needed as
  // well.
  EXPECT_FLOAT_EQ(intensity_at(curve, 9), 5.5f);
  // From 4 (8 in/hr) to 7.5: the divisor is 3.5, the exact width, where rounded minutes would give
  // 4 and a result of 7 instead of about 6.86.
  EXPECT_FLOAT_EQ(intensity_at(curve, 6), 8 + 2 * (6.f - 8) / 3.5f);
}

TEST_F(IdCurveTest, EqualNeighbouringDurationsDivideByZeroWhenALookupFallsOnThem) {
  ASSERT_EQ(read_fixture("id_equal_durations.txt"), std::nullopt);
  EXPECT_EQ(curve.intensity_by_minute[4], 6);  // the second pair's intensity overwrote the first's
  EXPECT_EQ(lookup_error(4), ErrorCode::DivisionByZero);
  // A time below the first duration uses the first interval, which here has no width, so 2 minutes
  // fails just as 4 does.
  EXPECT_EQ(lookup_error(2), ErrorCode::DivisionByZero);
  // Halfway through its interval, this lookup starts from the 6 that was stored last for minute 4.
  EXPECT_EQ(intensity_at(curve, 10), 5);  // the next interval, 4 to 16 minutes, is sound
}

TEST_F(IdCurveTest, AMissingFileIsNotFoundUnderItsName) {
  EXPECT_EQ(read("NOSUCH.ID"), ErrorCode::FileNotFound);
  EXPECT_EQ(error, "NOSUCH.ID: File not found");
}

TEST_F(IdCurveTest, TheNameIsFoundWhateverTheCaseOfItsLetters) {
  copy_fixture("id_test.txt", "storm.id");
  // The file was made in lower case and is asked for in capitals, which a case-sensitive file
  // system would not match by itself.
  ASSERT_EQ(read("STORM.ID"), std::nullopt);
  EXPECT_EQ(curve.last_duration, 64);
}

// A curve kept under a name is what that name gives, whatever the file holds
// since; any other name is read from its file, and a missing one fails as
// a read does.
TEST_F(IdCurveTest, CurvesReadGiveTheKeptCurveAndReadEveryOtherName) {
  copy_fixture("id_test.txt", "A.ID");
  copy_fixture("id_test.txt", "B.ID");
  // This local object hides the fixture's `read` function for the rest of the test.
  CurvesRead read;
  IdCurve kept = read_id_curve("A.ID");
  // The changed description marks the kept curve: it is neither the "TEST" of the file as first
  // read nor the text written into the file below.
  kept.description = "AS CHECKED";
  read.keep("A.ID", kept);
  write_bytes("A.ID", "CHANGED SINCE\r\n1, 2\r\n");
  EXPECT_EQ(read.curve("A.ID").description, "AS CHECKED");
  EXPECT_EQ(read.curve("B.ID").last_duration, 64);
  EXPECT_THROW(read.curve("NOSUCH.ID"), FileError);
}

// A file refused as it is read says where and why; under the FileAccess trap
// its report calls the file corrupted.
TEST_F(IdCurveTest, FilesThatDoNotFitTheTablesAreReportedAsCorrupted) {
  std::string pairs_500 = "500 PAIRS\r\n", pairs_501 = "501 PAIRS\r\n";
  for (int minute = 1; minute <= 500; ++minute) pairs_500 += std::to_string(minute) + ", 1\r\n";
  for (int minute = 0; minute <= 500; ++minute) pairs_501 += std::to_string(minute) + ", 1\r\n";
  write_bytes("pairs_500.id", pairs_500);
  write_bytes("pairs_501.id", pairs_501);
  copy_fixture("id_test_blank_line.txt", "blank_line.id");
  copy_fixture("id_duration_501.txt", "duration_501.id");
  copy_fixture("id_negative_duration.txt", "negative.id");
  // A blank last line still counts as the start of another pair, so the reader meets the end of
  // the file while looking for a number. A line of spaces does the same.
  write_bytes("blank_line_lf.id", "TEST\n4, 8\n8, 6\n\n");
  write_bytes("blanks_line.id", "TEST\r\n4, 8\r\n8, 6\r\n   \r\n");
  write_bytes("no_intensity.id", "TEST\r\n4, 8\r\n8\r\n");
  write_bytes("empty.id", "");
  // 1E39 is beyond the largest single, about 3.4E38.
  write_bytes("huge.id", "TEST\r\n4, 1E39\r\n");
  write_bytes("word.id", "TEST\r\n5, 7.2\r\n10, five\r\n15, 4\r\n");
  write_bytes("word_duration.id", "TEST\r\nten, 5\r\n");

  // Both limits are inclusive: 500 pairs are accepted, and so is a duration of 500 minutes.
  ASSERT_EQ(read("pairs_500.id"), std::nullopt);
  EXPECT_EQ(curve.pair_count, 500);
  EXPECT_EQ(curve.last_duration, 500);

  struct Case {
    const char* name;
    const char* error;
  };
  const Case cases[] = {
      {"pairs_501.id", "pairs_501.id: line 502: more than 500 pairs"},
      {"duration_501.id", "duration_501.id: line 3: duration 501 outside 0 to 500 minutes"},
      {"negative.id", "negative.id: line 2: duration -1 outside 0 to 500 minutes"},
      {"blank_line.id", "blank_line.id: line 7: the file ends where a number was expected"},
      {"blank_line_lf.id", "blank_line_lf.id: line 4: the file ends where a number was expected"},
      {"blanks_line.id", "blanks_line.id: line 4: the file ends where a number was expected"},
      {"no_intensity.id", "no_intensity.id: line 3: the file ends where a number was expected"},
      {"empty.id", "empty.id: line 1: the file ends where a line was expected"},
      {"huge.id", "huge.id: line 2: '1E39' is too large a number"},
      {"word.id", "word.id: line 3: 'five' is not a number"},
      {"word_duration.id", "word_duration.id: line 2: 'ten' is not a number"},
  };
  for (const auto& [name, expected_error] : cases) {
    SCOPED_TRACE(name);
    const std::optional<ErrorCode> code = read(name);
    ASSERT_NE(code, std::nullopt);
    EXPECT_EQ(error, expected_error);
    // The trap must be in place while the error is reported, because the report takes the file's
    // name from it; it lasts until the end of this pass.
    const FileTrap trap(ctx, name);
    // Queued before the report, so that a wait for a key finds one.
    fake.press({space});
    report_run_time_error(ctx, *code);
    const std::string message = "E R R O R : " + std::string(name) + " appears to be corrupted!";
    EXPECT_EQ(text_at(fake.console, 21, 3, static_cast<int>(message.size())), message) << dump(fake.console);
    EXPECT_EQ(text_at(fake.console, 22, 15, 49), "Check for bad data or blank lines at end of file.");
  }
}

TEST_F(IdCurveTest, ACorrectedFileReadsAfterTheCorruptedOne) {
  copy_fixture("id_test_blank_line.txt", "storm.id");
  ASSERT_EQ(read("storm.id"), ErrorCode::InputPastEnd);
  // The same name is used again on purpose: the failed read must leave nothing behind that spoils
  // the next one.
  copy_fixture("id_test.txt", "storm.id");
  ASSERT_EQ(read("storm.id"), std::nullopt);
  EXPECT_EQ(curve.description, "TEST");
  EXPECT_EQ(curve.last_duration, 64);
  EXPECT_EQ(intensity_at(curve, 24), 3.5f);
}

}  // namespace
}  // namespace kovril::test::drainage
