// The three basin file readers and the lookup rule they share: what a file
// may look like, what is refused as corrupted and under which name, and how a
// lookup treats queries outside the points read.

#include "routing/basin_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/run_time_error.h"
#include "routing/basin_test_support.h"

namespace kovril::test::basin {
namespace {


template <typename Table>
Points points_of(PointSpan first, PointSpan second, const Table& table) {
  Points points;
  for (int k = 1; k <= table.count; ++k)
    points.emplace_back(first[static_cast<std::size_t>(k)], second[static_cast<std::size_t>(k)]);
  return points;
}

// Each reader; `read` returns the points it stored, in its own table.
struct Reader {
  const char* name;
  std::function<Points(const std::string&)> read;
};

const Reader readers[] = {
    {"hydrograph",
     [](const std::string& name) {
       Hydrograph h;
       read_hydrograph_file(name, h);
       return points_of(h.time, h.flow, h);
     }},
    {"stage/storage",
     [](const std::string& name) {
       StageStorageCurve c;
       read_stage_storage_file(name, c);
       return points_of(c.stage, c.storage, c);
     }},
    {"stage/discharge",
     [](const std::string& name) {
       StageDischargeCurve c;
       read_stage_discharge_file(name, c);
       return points_of(c.stage, c.discharge, c);
     }},
};

class BasinFilesTest : public ::testing::Test {
 protected:
  void TearDown() override { folder.leave(); }

  StageStorageCurve read_storage(std::string_view fixture, StageStorageCurve curve = {}) {
    read_stage_storage_file(fixture_path(fixture), curve);
    return curve;
  }

  // The code of the error the reader raises, 0 when it reads; the error
  // names the file and says where and why in `error`.
  int failure_of(const Reader& reader, const std::string& name) {
    try {
      reader.read(name);
    } catch (const FileError& e) {
      EXPECT_EQ(e.file(), name);
      error = e.what();
      return e.number();
    }
    return 0;
  }

  std::string error;
  WorkFolder folder;  // for the files a test makes
};

TEST_F(BasinFilesTest, HydrographFilesGiveTheirPointsStartAndEnd) {
  struct Case {
    const char* fixture;
    Points points;
    float start, end, end_flow;
  };
  const Case cases[] = {
      {"routing_hydrograph.txt", {{0, 0}, {10, 5}, {20, 5}, {30, 0}}, 0, 30, 0},
      // As the modified rational computation writes it: printed numbers in
      // print zones, a blank before each line end.
      {"routing_hydrograph_rational.txt", {{0, 0}, {12.5f, 33.32531f}, {45, 33.32531f}, {57.5f, 0}}, 0, 57.5f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    Hydrograph h;
    read_hydrograph_file(fixture_path(c.fixture), h);
    EXPECT_EQ(points_of(h.time, h.flow, h), c.points);
    EXPECT_EQ(h.start_time, c.start);
    EXPECT_EQ(h.end_time, c.end);
    EXPECT_EQ(h.end_flow, c.end_flow);
  }
}

TEST_F(BasinFilesTest, InflowIsInterpolatedOnTheHydrograph) {
  Hydrograph h;
  read_hydrograph_file(fixture_path("routing_hydrograph.txt"), h);
  struct Case {
    float time, inflow;
  };
  for (const Case c : {Case{15, 5}, {5, 2.5f}, {10, 5}, {20, 5}, {25, 2.5f}, {30, 0}, {0, 0}, {0.01f, 0.005f}}) {
    EXPECT_FLOAT_EQ(inflow_at_time(h, c.time), c.inflow) << "at " << c.time << " min";
  }
}

TEST_F(BasinFilesTest, StageForVolumeInterpolatesAndExtrapolatesBothEnds) {
  const StageStorageCurve curve = read_storage("routing_storage.txt");
  ASSERT_EQ(curve.count, 3);
  struct Case {
    float volume, stage;
  };
  const Case cases[] = {
      {200, 1.5f}, {50, 0.5f}, {-10, -0.1f},  // below point 1: the first interval extended
      {0, 0},      {100, 1},   {300, 2},
      {400, 2.5f},  // above point 3: the last interval extended
      {1300, 7},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(stage_for_volume(curve, c.volume), c.stage) << c.volume << " cu ft";
}

TEST_F(BasinFilesTest, OutflowForStageUsesTheStageAsKey) {
  StageDischargeCurve curve;
  read_stage_discharge_file(fixture_path("routing_basin_discharge.txt"), curve);
  ASSERT_EQ(curve.count, 6);
  struct Case {
    float stage, outflow;
  };
  for (const Case c : {Case{0.5f, 1.5f}, {2.5f, 8}, {4, 20}, {4.5f, 30}, {-1, -3}, {6, 60}})
    EXPECT_FLOAT_EQ(outflow_for_stage(curve, c.stage), c.outflow) << c.stage << " ft";
}

TEST_F(BasinFilesTest, EveryLayoutOfThePointsReadsTheSame) {
  const Points expected = {{0, 0}, {1, 100}, {2, 300}};
  for (const char* fixture :
       {"routing_storage.txt", "routing_storage_blanks.txt", "routing_storage_two_lines.txt",
        "routing_storage_no_last_line_end.txt", "routing_storage_lf.txt", "routing_storage_ctrl_z.txt"}) {
    const StageStorageCurve curve = read_storage(fixture);
    EXPECT_EQ(points_of(curve.stage, curve.storage, curve), expected) << fixture;
  }
}

TEST_F(BasinFilesTest, EachReaderReadsItsOwnFileIntoItsOwnTable) {
  for (const Reader& reader : readers)
    EXPECT_EQ(reader.read(fixture_path("routing_hydrograph.txt")), (Points{{0, 0}, {10, 5}, {20, 5}, {30, 0}}))
        << reader.name;
}

TEST_F(BasinFilesTest, CorruptedFilesFailWithTheirNameLineAndReason) {
  struct Case {
    const char* fixture;
    const char* error;  // after the file's name
  };
  const Case cases[] = {
      {"routing_storage_empty_line_after.txt", "line 4: the file ends where a number was expected"},
      {"routing_storage_blanks_after.txt", "line 4: the file ends where a number was expected"},
      {"routing_storage_blanks_after_number.txt", "line 3: the file ends where a number was expected"},
      {"routing_storage_half_point.txt", "line 3: the file ends where a number was expected"},
      {"routing_storage_one_point.txt", "one point only: a table needs at least two"},
      {"routing_empty.txt", "no points"},
  };
  for (const Case& c : cases) {
    for (const Reader& reader : readers) {
      SCOPED_TRACE(std::string(reader.name) + " reader on " + c.fixture);
      EXPECT_EQ(failure_of(reader, fixture_path(c.fixture)), static_cast<int>(ErrorCode::InputPastEnd));
      EXPECT_EQ(error, fixture_path(c.fixture) + ": " + c.error);
    }
  }
}

TEST_F(BasinFilesTest, AHundredPointsReadAndOneMoreIsCorrupted) {
  folder.enter();
  for (const int n : {100, 101}) {
    std::string text;
    for (int k = 1; k <= n; ++k) text += std::to_string(k) + "," + std::to_string(2 * k) + "\r\n";
    const std::string name = "POINTS" + std::to_string(n) + ".TXT";
    write_bytes(name, text);
    for (const Reader& reader : readers) {
      SCOPED_TRACE(std::string(reader.name) + " reader, " + std::to_string(n) + " points");
      if (n == 100) {
        const Points points = reader.read(name);
        ASSERT_EQ(points.size(), 100u);
        EXPECT_EQ(points.back(), (std::pair<float, float>{100, 200}));
      } else {
        EXPECT_EQ(failure_of(reader, name), static_cast<int>(ErrorCode::InputPastEnd));
        EXPECT_EQ(error, name + ": line 101: more than 100 points");
      }
    }
  }
}

TEST_F(BasinFilesTest, FilesThatCannotBeReadSayWhy) {
  folder.enter();
  write_bytes("HUGE.DAT", "1, 2\r\n3, 1E39\r\n");
  write_bytes("WORD.DAT", "0, 0\r\n10, five\r\n20, 0\r\n");
  write_bytes("SUFFIX.DAT", "0, 0\r\n10%, 5\r\n");
  std::filesystem::create_directory("FOLDER.DAT");
  struct Case {
    const char* name;
    ErrorCode code;
    const char* error;
  };
  const Case cases[] = {
      {"NOSUCH.DAT", ErrorCode::FileNotFound, "NOSUCH.DAT: File not found"},
      {"NOSUCH/FILE.DAT", ErrorCode::PathNotFound, "NOSUCH/FILE.DAT: Path not found"},
      {"FOLDER.DAT", ErrorCode::PathFileAccessError, "FOLDER.DAT: a folder, not a file"},
      {"HUGE.DAT", ErrorCode::Overflow, "HUGE.DAT: line 2: '1E39' is too large a number"},
      {"WORD.DAT", ErrorCode::InputPastEnd, "WORD.DAT: line 2: 'five' is not a number"},
      {"SUFFIX.DAT", ErrorCode::InputPastEnd, "SUFFIX.DAT: line 2: '10%' is not a number"},
  };
  for (const Case& c : cases) {
    for (const Reader& reader : readers) {
      EXPECT_EQ(failure_of(reader, c.name), static_cast<int>(c.code)) << reader.name;
      EXPECT_EQ(error, c.error) << reader.name;
    }
  }
}

TEST_F(BasinFilesTest, AShorterReadLeavesTheRestButLooksUpOnlyItsOwnPoints) {
  const StageStorageCurve fresh = read_storage("routing_storage.txt");
  const StageStorageCurve reused = read_storage("routing_storage.txt", read_storage("routing_storage_five.txt"));
  ASSERT_EQ(reused.count, 3);
  EXPECT_EQ(points_of(reused.stage, reused.storage, reused), (Points{{0, 0}, {1, 100}, {2, 300}}));
  // Points 4 and 5 of the earlier read stay in the arrays.
  EXPECT_EQ(reused.stage[4], 3);
  EXPECT_EQ(reused.storage[4], 350);
  EXPECT_EQ(reused.storage[5], 750);
  for (const float volume : {-10.0f, 0.0f, 50.0f, 100.0f, 200.0f, 300.0f})
    EXPECT_EQ(stage_for_volume(reused, volume), stage_for_volume(fresh, volume)) << volume << " cu ft";
  // Above point 3 the search stops at point 3: the left-over point 4
  // (350 cu ft at 3 ft) would give 3.125 ft.
  EXPECT_FLOAT_EQ(stage_for_volume(reused, 400), 2.5f);
}

TEST_F(BasinFilesTest, EqualFirstKeysDivideByZeroAtOrBelowThem) {
  const StageStorageCurve curve = read_storage("routing_storage_equal_first.txt");
  ASSERT_EQ(curve.count, 3);
  EXPECT_FLOAT_EQ(stage_for_volume(curve, 150), 1.5f);
  for (const float volume : {0.0f, -5.0f}) {
    try {
      stage_for_volume(curve, volume);
      ADD_FAILURE() << "no error at " << volume << " cu ft";
    } catch (const RunTimeError& raised) {
      EXPECT_EQ(raised.code(), ErrorCode::DivisionByZero) << volume << " cu ft";
    }
  }
}

}  // namespace
}  // namespace kovril::test::basin
