// The example projects run twice: through the program's own screens after
// loading them with L, and as the batch command runs them. Both write the
// same report and inflow hydrograph file, and every table row of the batch
// command is a row the screens showed.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/program_fixture.h"
#include "output/csv.h"
#include "batch/project_run.h"
#include "drainage/drainage_report.h"
#include "project/input_data_file.h"
#include "project/numbers.h"
#include "routing/hydrograph_report.h"

namespace kovril::test {
namespace {

namespace fs = std::filesystem;

using Rows = std::vector<std::vector<std::string>>;

// The rows of a CSV text of plain fields, the header left out.
Rows csv_rows(const std::string& text) {
  Rows rows;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    EXPECT_TRUE(!line.empty() && line.back() == '\r') << line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    EXPECT_EQ(line.find('"'), std::string::npos) << "a quoted field in " << line;
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    rows.push_back(fields);
  }
  return rows;
}

float number(const std::string& field) {
  const float value = std::stof(field);
  EXPECT_EQ(shortest_number(value), field) << "not the shortest text of its single";
  return value;
}

// Which row of the screen holds `text` from column 1, 0 when none does.
int row_with(const Console& screen, std::string_view text) {
  for (int row = 1; row <= 25; ++row)
    if (text_at(screen, row, 1, 80).find(text) != std::string::npos) return row;
  return 0;
}

struct Example {
  const char* project;
  const char* report;
  const char* hydrograph;
};

class ExampleProjectTest : public ProgramInFolderTest, public ::testing::WithParamInterface<Example> {
 protected:
  void SetUp() override {
    ProgramInFolderTest::SetUp();
    for (const auto& entry : fs::directory_iterator(KOVRIL_EXAMPLES))
      if (entry.is_regular_file()) fs::copy_file(entry.path(), entry.path().filename());
  }

  // L loads the project; items 2, 3 and 4 each accepted with SPACE, and the
  // screen kept at the key after each of their tables.
  void run_interactively() {
    press({space, Key::character('L')});
    type(GetParam().project);
    press({enter, down, enter, space});
    flows_key_ = press({space});
    press({down, enter, space});
    rational_key_ = press({space});
    press({down, enter, space});
    routing_key_ = press({space});
    press({esc});
    run();
  }

  ProjectRun run_in_batch() {
    FixedClock clock{test_time};
    const ProjectPlaces places = places_of(GetParam().project, "batch");
    fs::create_directory("batch");
    return run_project(places, load_input_data(GetParam().project, ProjectInputs{}), RunSettings{"batch", {}, clock});
  }

  std::size_t flows_key_ = 0, rational_key_ = 0, routing_key_ = 0;
};

TEST_P(ExampleProjectTest, TheBatchRunWritesWhatTheScreensWriteAndTheRowsTheyShow) {
  run_interactively();
  const ProjectRun batch = run_in_batch();
  ASSERT_FALSE(batch.failed()) << batch.failure;
  EXPECT_TRUE(batch.notes.empty()) << batch.notes.front();

  // The same clock: the same bytes, the page headers' dates and times included.
  const std::string report = read_bytes(GetParam().report);
  ASSERT_GT(report.size(), 1000u);
  EXPECT_EQ(read_bytes(fs::path("batch") / GetParam().report), report);
  EXPECT_EQ(read_bytes(fs::path("batch") / GetParam().hydrograph), read_bytes(GetParam().hydrograph));
  const std::string stem = fs::path(GetParam().project).stem().string();

  // The flow table: a row per curve from row 12.
  const Console& flows = screen_before_key(flows_key_);
  const Rows flow_rows = csv_rows(read_bytes("batch/" + stem + "-flows.csv"));
  ASSERT_EQ(flow_rows.size(), batch.flows.size());
  ASSERT_FALSE(flow_rows.empty());
  for (std::size_t k = 0; k < flow_rows.size(); ++k) {
    const auto& f = flow_rows[k];
    ASSERT_EQ(f.size(), 6u);
    const CurveFlow flow{f[0], number(f[1]), number(f[2]), number(f[3]), number(f[4])};
    EXPECT_EQ(text_at(flows, 12 + static_cast<int>(k), 6, 69), flow_table_row(flow)) << dump(flows);
    EXPECT_EQ(number(f[5]), single(double(flow.runoff_developed) - flow.runoff_existing));
  }

  // The storm durations: the last rows stand above the empty framed line
  // and the END line.
  const Console& rational = screen_before_key(rational_key_);
  const Rows durations = csv_rows(read_bytes("batch/" + stem + "-rational.csv"));
  const int rational_end = row_with(rational, "END OF COMPUTATIONS");
  ASSERT_GT(rational_end, 0) << dump(rational);
  const int shown = std::min(static_cast<int>(durations.size()), rational_end - 2 - 6);
  ASSERT_GT(shown, 10);
  for (int i = 1; i <= shown; ++i) {
    const auto& d = durations[durations.size() - static_cast<std::size_t>(i)];
    ASSERT_EQ(d.size(), 5u);
    const std::string row = number_picture(number(d[0]), "############") +
                            number_picture(number(d[1]), "###########.##") +
                            number_picture(number(d[2]), "###########.##") +
                            number_picture(number(d[3]), "#############.##");
    EXPECT_EQ(text_at(rational, rational_end - 1 - i, 9, 56), row) << dump(rational);
    EXPECT_EQ(d[4], number(d[2]) > number(d[1]) ? "X" : "");
  }

  // The routing records, likewise.
  const Console& routing = screen_before_key(routing_key_);
  const Rows records = csv_rows(read_bytes("batch/" + stem + "-routing.csv"));
  ASSERT_EQ(static_cast<int>(records.size()), program.routing.results.count);
  const int routing_end = row_with(routing, "END OF SIMULATION");
  ASSERT_GT(routing_end, 0) << dump(routing);
  const int records_shown = std::min(static_cast<int>(records.size()), routing_end - 2 - 5);
  ASSERT_GT(records_shown, 10);
  for (int i = 1; i <= records_shown; ++i) {
    const auto& r = records[records.size() - static_cast<std::size_t>(i)];
    ASSERT_EQ(r.size(), 5u);
    const RoutingRecord record{number(r[0]), number(r[1]), number(r[2]), number(r[3]), number(r[4])};
    EXPECT_EQ(text_at(routing, routing_end - 1 - i, 11, 54), hydrograph_table_line(record)) << dump(routing);
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleProjectTest,
                         ::testing::Values(Example{"SITE.DAT", "REPORT.TXT", "INFLOW.HYD"},
                                           Example{"TWO.DAT", "TWO.TXT", "TWO.HYD"}),
                         [](const auto& test) { return fs::path(test.param.project).stem().string(); });

}  // namespace
}  // namespace kovril::test
