// The three basin file readers and the lookup rule they share: what a file
// may look like, what is refused as corrupted and under which name, and how a
// lookup treats queries outside the points read.

#include "routing/basin_files.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/run_time_error.h"
#include "routing/basin_test_support.h"
#include "support/fake_platform.h"

namespace kovril::test::basin {
namespace {


template <typename Table>
Points points_of(const PointArray& first, const PointArray& second, const Table& table) {
  Points points;
  for (int k = 1; k <= table.count; ++k)
    points.emplace_back(first[static_cast<std::size_t>(k)], second[static_cast<std::size_t>(k)]);
  return points;
}

// Each reader with the field that names its file; `read` returns the points
// it stored, in its own table.
struct Reader {
  const char* name;
  std::string ProjectInputs::*field;
  std::function<Points(Context&)> read;
};

const Reader readers[] = {
    {"hydrograph", &ProjectInputs::hydrograph_file,
     [](Context& ctx) {
       Hydrograph h;
       read_hydrograph_file(ctx, h);
       return points_of(h.time, h.flow, h);
     }},
    {"stage/storage", &ProjectInputs::stage_storage_file,
     [](Context& ctx) {
       StageStorageCurve c;
       read_stage_storage_file(ctx, c);
       return points_of(c.stage, c.storage, c);
     }},
    {"stage/discharge", &ProjectInputs::stage_discharge_file,
     [](Context& ctx) {
       StageDischargeCurve c;
       read_stage_discharge_file(ctx, c);
       return points_of(c.stage, c.discharge, c);
     }},
};

class BasinFilesTest : public ::testing::Test {
 protected:
  void TearDown() override { folder.leave(); }

  StageStorageCurve read_storage(std::string_view fixture, StageStorageCurve curve = {}) {
    ctx.inputs.stage_storage_file = fixture_path(fixture);
    read_stage_storage_file(ctx, curve);
    return curve;
  }

  // The code of the run-time error the reader raises, 0 when it reads.
  int failure_of(const Reader& reader, const std::string& name) {
    ctx.inputs.*reader.field = name;
    ctx.shell.error_file_name.clear();
    ctx.arm(ErrorTrap::General);
    try {
      reader.read(ctx);
    } catch (const RunTimeError& error) {
      return error.number();
    }
    return 0;
  }

  FakePlatform fake;
  Context ctx{fake.platform};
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
    ctx.inputs.hydrograph_file = fixture_path(c.fixture);
    Hydrograph h;
    read_hydrograph_file(ctx, h);
    EXPECT_EQ(points_of(h.time, h.flow, h), c.points);
    EXPECT_EQ(h.start_time, c.start);
    EXPECT_EQ(h.end_time, c.end);
    EXPECT_EQ(h.end_flow, c.end_flow);
  }
}

TEST_F(BasinFilesTest, InflowIsInterpolatedOnTheHydrograph) {
  ctx.inputs.hydrograph_file = fixture_path("routing_hydrograph.txt");
  Hydrograph h;
  read_hydrograph_file(ctx, h);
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
  ctx.inputs.stage_discharge_file = fixture_path("routing_basin_discharge.txt");
  StageDischargeCurve curve;
  read_stage_discharge_file(ctx, curve);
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
  for (const Reader& reader : readers) {
    ctx.inputs.hydrograph_file = ctx.inputs.stage_storage_file = ctx.inputs.stage_discharge_file = "";
    ctx.inputs.*reader.field = fixture_path("routing_hydrograph.txt");
    ctx.arm(ErrorTrap::None);
    EXPECT_EQ(reader.read(ctx), (Points{{0, 0}, {10, 5}, {20, 5}, {30, 0}})) << reader.name;
    EXPECT_EQ(ctx.shell.armed_trap, ErrorTrap::General) << reader.name << ": armed again after a good read";
    EXPECT_EQ(ctx.shell.error_file_name, fixture_path("routing_hydrograph.txt")) << reader.name;
  }
}

TEST_F(BasinFilesTest, CorruptedFilesFailUnderTheFileAccessTrapWithTheirName) {
  for (const char* fixture :
       {"routing_storage_empty_line_after.txt", "routing_storage_blanks_after.txt",
        "routing_storage_blanks_after_number.txt", "routing_storage_half_point.txt",
        "routing_storage_one_point.txt", "routing_empty.txt"}) {
    for (const Reader& reader : readers) {
      SCOPED_TRACE(std::string(reader.name) + " reader on " + fixture);
      EXPECT_EQ(failure_of(reader, fixture_path(fixture)), static_cast<int>(ErrorCode::InputPastEnd));
      EXPECT_EQ(ctx.shell.armed_trap, ErrorTrap::FileAccess);
      EXPECT_EQ(ctx.shell.error_file_name, fixture_path(fixture));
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
      ctx.inputs.*reader.field = name;
      if (n == 100) {
        const Points points = reader.read(ctx);
        ASSERT_EQ(points.size(), 100u);
        EXPECT_EQ(points.back(), (std::pair<float, float>{100, 200}));
      } else {
        EXPECT_EQ(failure_of(reader, name), static_cast<int>(ErrorCode::InputPastEnd));
        EXPECT_EQ(ctx.shell.armed_trap, ErrorTrap::FileAccess);
        EXPECT_EQ(ctx.shell.error_file_name, name);
      }
    }
  }
}

TEST_F(BasinFilesTest, AMissingFileIsNotFoundUnderItsName) {
  folder.enter();
  for (const Reader& reader : readers) {
    EXPECT_EQ(failure_of(reader, "NOSUCH.DAT"), static_cast<int>(ErrorCode::FileNotFound)) << reader.name;
    EXPECT_EQ(ctx.shell.armed_trap, ErrorTrap::FileAccess) << reader.name;
    EXPECT_EQ(ctx.shell.error_file_name, "NOSUCH.DAT") << reader.name;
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
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.code(), ErrorCode::DivisionByZero) << volume << " cu ft";
    }
  }
}

}  // namespace
}  // namespace kovril::test::basin
