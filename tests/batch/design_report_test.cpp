// The design report's parts that are not drawing: the report file cut into
// its pages as written, and the figures a run gives with their scales.

#include <gtest/gtest.h>

#include <filesystem>

#include "batch/project_run.h"
#include "batch/report_figures.h"
#include "batch/report_text_pages.h"
#include "platform/doubles.h"
#include "platform/files.h"
#include "project/input_data_file.h"
#include "support/work_folder.h"

namespace kovril::test {
namespace {

namespace fs = std::filesystem;

TEST(ReportPages, AreTheFormFeedsPagesOfTheLinesAsWritten) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<TextPage> pages;
  };
  const Case cases[] = {
      {"CR LF lines, a form feed before each later page", "A\r\n\r\n  B  \r\n\fC\r\n", {{"A", "", "  B  "}, {"C"}}},
      {"a lone LF or CR ends a line too; the last may lack its end", "A\nB\rC", {{"A", "B", "C"}}},
      {"the form feed that ends the file makes no blank sheet", "A\r\n\f", {{"A"}}},
      {"nor do two in a row", "A\r\n\f\fB\r\n", {{"A"}, {"B"}}},
      {"a form feed within a line ends it", "A\fB", {{"A"}, {"B"}}},
      {"a tab goes on to the next column of eight", "ab\tc\t\td", {{"ab      c               d"}}},
      {"code page 437 bytes in UTF-8", "\xB3 \xC4\xC4 \xF8 \xE6", {{"\u2502 \u2500\u2500 \u00B0 \u00B5"}}},
      {"a Ctrl-Z ends the text", "A\r\n\x1A" "B\r\n", {{"A"}}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(kovril::report_pages(c.bytes), c.pages) << c.what;
}

class ReportFiguresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.enter();
    for (const auto& entry : fs::directory_iterator(KOVRIL_EXAMPLES))
      if (entry.is_regular_file()) fs::copy_file(entry.path(), entry.path().filename());
    fs::create_directories("out");
  }
  void TearDown() override { folder.leave(); }

  ProjectRun run(const ProjectInputs& inputs, OutputChoice choice = {}) {
    replace_file("P.DAT", input_data_text(inputs));
    return run_project(places_of("P.DAT", "out"), load_input_data("P.DAT", ProjectInputs{}), {"out", choice, clock});
  }

  static std::vector<std::string> names(const std::vector<Figure>& figures) {
    std::vector<std::string> out;
    for (const Figure& f : figures) out.push_back(f.name);
    return out;
  }

  WorkFolder folder;
  FixedClock clock{DateTime{2026, 12, 21, 14, 5, 9}};
};

TEST_F(ReportFiguresTest, TheExampleHasFourWhoseScalesHoldTheirPeaksAndLevels) {
  const ProjectRun site = run(load_input_data("SITE.DAT", ProjectInputs{}));
  ASSERT_FALSE(site.failed()) << site.failure;
  const std::vector<Figure> figures = report_figures(site);
  ASSERT_EQ(names(figures), (std::vector<std::string>{"hydrographs", "stage", "basin", "rational"}));
  EXPECT_EQ(figures[0].title, "Figure 1. Inflow and outflow hydrographs");

  struct Expected {
    std::vector<std::string> x, y, y2;
  };
  const Expected expected[] = {
      // 60.84 min of inflow; its peak 1.68 cfs; the allowed release 1.18 cfs.
      {{"0", "10", "20", "30", "40", "50", "60", "70"}, {"0.0", "0.5", "1.0", "1.5", "2.0"}, {}},
      // the top of the basin tables, 3 ft, above the peak stage of 1.99 ft.
      {{"0", "10", "20", "30", "40", "50", "60", "70"}, {"0.0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5"}, {}},
      // 6000 cu ft and 2 cfs at 3 ft: the discharge in the storage's six intervals.
      {{"0.0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5"},
       {"0", "1000", "2000", "3000", "4000", "5000", "6000", "7000"},
       {"0.0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5"}},
      // durations 9 to 64 min; the maximum 2999.54 cu ft.
      {{"0", "10", "20", "30", "40", "50", "60", "70"},
       {"0", "500", "1000", "1500", "2000", "2500", "3000", "3500"},
       {}},
  };
  for (std::size_t k = 0; k < figures.size(); ++k) {
    SCOPED_TRACE(figures[k].name);
    const FigureScales scales = figure_scales(figures[k]);
    EXPECT_EQ(scales.x.labels(), expected[k].x);
    EXPECT_EQ(scales.y.labels(), expected[k].y);
    if (figures[k].two_axes()) {
      EXPECT_EQ(scales.y2.labels(), expected[k].y2);
    }
  }
  ASSERT_EQ(figures[0].levels.size(), 1u);
  EXPECT_EQ(figures[0].levels[0].label, "allowed release 1.18 cfs");
  EXPECT_FLOAT_EQ(static_cast<float>(figures[0].levels[0].value), site.inputs.max_release_rate_value);
  ASSERT_EQ(figures[0].markers.size(), 2u);
  EXPECT_EQ(figures[0].markers[1].label, "peak outflow 1.00 cfs at 55.02 min (at its step)");
  EXPECT_EQ(figures[1].levels[0].label, "top of the basin tables 3.00 ft");
  EXPECT_EQ(figures[3].markers[0].label, "maximum 2999.54 cu ft at 51 min");
}

TEST_F(ReportFiguresTest, WithoutTheRoutingOnlyTheModifiedRationalFigureAndWithoutItNone) {
  ProjectInputs inputs = load_input_data("SITE.DAT", ProjectInputs{});
  inputs.stage_storage_file.clear();
  const ProjectRun unrouted = run(inputs, OutputChoice{.pdf = true});
  ASSERT_FALSE(unrouted.failed()) << unrouted.failure;
  EXPECT_EQ(names(report_figures(unrouted)), std::vector<std::string>{"rational"});
  EXPECT_EQ(report_figures(unrouted)[0].title.rfind("Figure 1. ", 0), 0u);
  EXPECT_TRUE(fs::file_size("out/P.pdf") > 0);

  inputs.max_release_rate.clear();
  inputs.drainage_area.clear();
  const ProjectRun nothing = run(inputs, OutputChoice{.pdf = true});
  ASSERT_FALSE(nothing.failed()) << nothing.failure;
  EXPECT_TRUE(report_figures(nothing).empty());
}

TEST_F(ReportFiguresTest, TheDrainDownGoesOnInTheOutflowAndTheStage) {
  const ProjectRun site = run(load_input_data("SITE.DAT", ProjectInputs{}), OutputChoice{.drain = true});
  ASSERT_TRUE(site.drain);
  const std::vector<Figure> figures = report_figures(site);
  const RoutingRecord& last = site.drain->records.back();
  EXPECT_FLOAT_EQ(static_cast<float>(figures[0].series[1].points.back().x), last.time);
  EXPECT_FLOAT_EQ(static_cast<float>(figures[0].series[1].points.back().y), last.outflow);
  EXPECT_FLOAT_EQ(static_cast<float>(figures[1].series[0].points.back().y), last.stage);
  EXPECT_EQ(figures[0].series[0].points.size(), 4u) << "the inflow is the hydrograph's own four points";
}

}  // namespace
}  // namespace kovril::test
