// One journey through the real screens: the modified rational computation
// writes the inflow hydrograph, the detention basin form names it with the
// two basin curves, and the routing run shows its table, writes its report
// after the detention computations report and keeps its records.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "project/numbers.h"
#include "rational/rational_files.h"
#include "routing/basin_screen_fixture.h"
#include "ui/form_field.h"

namespace kovril::test::basin {
namespace {

const std::string job = "Pond 7, Elm Street" + std::string(22, ' ');
const char* const end_label = "    END OF SIMULATION -- MAXIMUM VOLUME =";

// The hydrograph the modified rational computation writes for these inputs:
// (0, 0), (12.5, Q), (45, Q), (57.5, 0) with Q = 33.32531 cfs.
constexpr float peak = 33.32531f;
double inflow_at(double t) {
  if (t <= 12.5) return peak * t / 12.5;
  if (t <= 45) return peak;
  return peak * (57.5 - t) / 12.5;
}
// routing_basin_discharge.txt
double outflow_at(double stage) {
  const double stages[] = {0, 1, 2, 3, 4, 5}, flows[] = {0, 3, 6, 10, 20, 40};
  int j = 1;
  while (j < 5 && stages[j] < stage) ++j;
  return flows[j - 1] + (stage - stages[j - 1]) * (flows[j] - flows[j - 1]) / (stages[j] - stages[j - 1]);
}

class RoutingJourneyTest : public BasinScreenTest {
 protected:
  void SetUp() override {
    BasinScreenTest::SetUp();
    copy_fixture("routing_curve_60min.txt", "CURVE60.TXT");
    copy_fixture("routing_basin_storage.txt", "BASIN.STO");
    copy_fixture("routing_basin_discharge.txt", "BASIN.DIS");
    ProjectInputs& in = ctx.inputs;
    in.job_description = job;
    in.report_file = "REPORT.TXT";
    in.id_curve_file(1) = "CURVE60.TXT";
    in.hydrograph_file = "INFLOW.HYD";
    set_example_inputs(in);
  }
};

struct IntervalEdit {
  const char* typed;  // three characters over the old text; 1e3 is capped at 999
  const char* shown;
};
const IntervalEdit interval_edits[] = {
    {"12 ", "12"}, {"abc", "12"}, {"0  ", "12"}, {"   ", "12"}, {"-5 ", "1"}, {" 7 ", "7"}, {"1e3", "999"}, {"2.7", "2"},
};
const char* const display_cycle[] = {"EGA/MONO", "CGA     ", "EGA     ", "EGA/MONO"};

TEST_F(RoutingJourneyTest, FromTheInflowHydrographToTheRoutingReport) {
  // The inflow hydrograph form accepted as it stands, and the key after its
  // table.
  press({enter, down, down, enter, space, enter});
  const std::size_t form = press({down, enter}) + 2;
  press({down, down, down, enter});
  type("basin.sto");
  press({enter});
  const std::size_t refused = press({space});  // the stage/discharge name is still empty
  press({enter});
  type("basin.dis");
  press({enter});
  std::vector<std::size_t> interval_shown;
  for (const IntervalEdit& edit : interval_edits) {
    press({enter});
    type(edit.typed);
    interval_shown.push_back(press({enter}) + 1);
    if (&edit != &interval_edits[std::size(interval_edits) - 1]) press({up});
  }
  std::vector<std::size_t> display_shown;
  for (std::size_t i = 0; i < std::size(display_cycle); ++i) display_shown.push_back(press({enter}) + 1);
  const std::size_t table = press({space}) + 1;
  press({enter});
  run();

  // The form as it opens: the hydrograph the computation wrote is named.
  const Console& f = screen_before_key(form);
  EXPECT_EQ(ctx.shell.screen_id, ScreenId::DetentionBasinForm);
  const std::string heading = "D E T E N T I O N   B A S I N   F I L E S / O P T I O N S";
  EXPECT_EQ(text_at(f, 6, 4, static_cast<int>(heading.size())), heading) << dump(f);
  EXPECT_TRUE(colours_are(f, 6, 4, static_cast<int>(heading.size()), 15, 0));
  const char* const labels[] = {
      "Job description:",
      "Report output filename:",
      "Inflow hydrograph input filename:",
      "Stage/storage input filename:",
      "Stage/discharge input filename:",
      "Printout time interval (min):",
      "Graphics display (EGA/CGA/MONO):",
  };
  const std::string values[] = {job, "REPORT.TXT", "INFLOW.HYD", std::string(none_value), std::string(none_value), "1", "EGA     "};
  for (int i = 0; i < 7; ++i) {
    const int row = 8 + i;
    const auto label_width = static_cast<int>(std::strlen(labels[i]));
    EXPECT_EQ(text_at(f, row, 4, 36), padded(labels[i], 36)) << row;
    EXPECT_TRUE(colours_are(f, row, 4, label_width, 7, 0)) << row;
    EXPECT_EQ(text_at(f, row, 40, 40), padded(values[i], 40)) << row << "\n" << dump(f);
    EXPECT_TRUE(colours_are(f, row, 40, static_cast<int>(values[i].size()), 15, 0)) << row;
  }
  EXPECT_EQ(f.at(8, 3), (Cell{0x10, 15, 0}));

  // Accept with a name missing changes nothing on the screen.
  for (int row = 1; row <= 25; ++row)
    EXPECT_TRUE(same_row(screen_before_key(refused), screen_before_key(refused + 1), row)) << row;
  EXPECT_EQ(screen_before_key(refused + 1).at(12, 3).ch, 0x10) << "the marker stays on its row";

  for (std::size_t i = 0; i < interval_shown.size(); ++i) {
    const Console& s = screen_before_key(interval_shown[i]);
    const std::string shown = std::string(interval_edits[i].shown) + "   ";
    EXPECT_EQ(text_at(s, 13, 40, 8), padded(shown, 8)) << "typed \"" << interval_edits[i].typed << "\"\n" << dump(s);
    EXPECT_TRUE(colours_are(s, 13, 40, static_cast<int>(shown.size()), 15, 0)) << interval_edits[i].typed;
  }
  for (std::size_t i = 0; i < display_shown.size(); ++i) {
    const Console& s = screen_before_key(display_shown[i]);
    EXPECT_EQ(text_at(s, 14, 40, 10), std::string(display_cycle[i]) + "  ") << i << "\n" << dump(s);
    EXPECT_EQ(s.at(14, 3).ch, 0x10) << "the marker comes back to row 14";
  }

  // What the form stored.
  const ProjectInputs& in = ctx.inputs;
  EXPECT_EQ(in.stage_storage_file, "BASIN.STO");
  EXPECT_EQ(in.stage_discharge_file, "BASIN.DIS");
  EXPECT_EQ(in.hydrograph_file, "INFLOW.HYD");
  EXPECT_EQ(in.report_file, "REPORT.TXT");
  EXPECT_EQ(in.job_description, job);
  EXPECT_EQ(in.printout_interval, 2);
  EXPECT_EQ(in.graphics_display, 2);

  // The hydrograph file the computation wrote, as the routing read it.
  const Hydrograph& h = program.routing.hydrograph;
  ASSERT_EQ(h.count, 4);
  EXPECT_EQ(h.time[2], 12.5f);
  EXPECT_EQ(h.flow[2], peak);
  EXPECT_EQ(h.time[3], 45);
  EXPECT_EQ(h.end_time, 57.5f);

  // The records: minutes 0, 2, ..., 56.
  const RoutingResults& r = program.routing.results;
  ASSERT_EQ(r.count, 29u);
  int max_volume = 1, max_inflow = 1, max_outflow = 1;
  for (int k = 1; k <= static_cast<int>(r.count); ++k) {
    const RoutingRecord x = record(k);
    EXPECT_EQ(std::floor(x.time), 2 * (k - 1)) << k;
    EXPECT_NEAR(x.inflow, inflow_at(x.time), 1e-4) << k;
    EXPECT_NEAR(x.outflow, outflow_at(x.stage), 1e-4) << k;
    EXPECT_GT(x.stage, 0) << k;
    EXPECT_LT(x.stage, 5) << k << ": inside the stage/storage curve";
    if (x.volume >= record(max_volume).volume) max_volume = k;
    if (x.inflow > record(max_inflow).inflow) max_inflow = k;
    if (x.outflow > record(max_outflow).outflow) max_outflow = k;
  }
  EXPECT_EQ(number_of(r.max_volume_index), max_volume);
  EXPECT_EQ(number_of(r.max_inflow_index), max_inflow);
  EXPECT_EQ(number_of(r.max_inflow_index), 8) << "the first record on the plateau, minute 14";
  EXPECT_EQ(number_of(r.max_outflow_index), max_outflow);
  const RoutingRecord largest = record(number_of(r.max_volume_index));

  // The table as it stands when the run waits for its key: the last 16
  // records scrolled up under the heading, then the end lines.
  const Console& s = screen_before_key(table);
  for (int row : {1, 2, 24}) EXPECT_TRUE(same_row(s, f, row)) << "row " << row << "\n" << dump(s);
  const char* const head[] = {
      "TIME      INFLOW      STAGE    OUTFLOW      VOLUME",
      "(min)     (cfs)       (ft)      (cfs)       (cu ft)",
  };
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(s.row_text(3 + i), framed(std::string(12, ' ') + head[i])) << dump(s);
    EXPECT_TRUE(colours_are(s, 3 + i, 14, static_cast<int>(std::strlen(head[i])), 15, 0));
  }
  const std::string rule = repeat(0xC4, 5) + std::string(5, ' ') + repeat(0xC4, 6) + std::string(6, ' ') +
                           repeat(0xC4, 5) + std::string(4, ' ') + repeat(0xC4, 7) + std::string(6, ' ') +
                           repeat(0xC4, 7);
  EXPECT_EQ(s.row_text(5), framed(std::string(12, ' ') + rule));
  EXPECT_TRUE(colours_are(s, 5, 14, 51, 15, 0));
  for (int row = 6; row <= 21; ++row) {
    const int k = row + 8;
    EXPECT_EQ(s.row_text(row), framed_record(record(k))) << "record " << k << "\n" << dump(s);
    EXPECT_TRUE(colours_are(s, row, 1, 80, 7, 0)) << row;
  }
  EXPECT_EQ(text_at(s, 21, 11, 8), "      56");
  EXPECT_EQ(text_at(s, 14, 11, 19), "      42      33.33") << "minute 42 on the plateau";
  EXPECT_EQ(s.row_text(22), framed(""));
  const std::string volume = number_picture(largest.volume, "########.##");
  const std::string time = number_picture(largest.time, "#####");
  EXPECT_EQ(s.row_text(23), framed(end_label + volume + "; AT TIME =" + time));
  expect_end_line_colours(s, end_label);
  EXPECT_EQ(s.row_text(25), "  Press any key to continue..." + std::string(50, ' '));
  EXPECT_TRUE(colours_are(s, 25, 1, 80, 0, 6));
  EXPECT_EQ(s.scroll_top(), 1) << "the whole screen scrolls again";
  EXPECT_EQ(s.scroll_bottom(), 25);

  // The report, added after the detention computations report.
  const std::vector<Page> pages = report_pages(read_bytes("REPORT.TXT"));
  ASSERT_GE(pages.size(), 2u);
  EXPECT_EQ(pages[0][6], "       D E T E N T I O N   C O M P U T A T I O N S");
  const Page& page = pages.back();
  ASSERT_EQ(page.size(), 9u + 6 + 3 + 29 + 2);
  EXPECT_EQ(page[0].substr(0, 18), "K O V R I L  v1.01");
  EXPECT_EQ(page[2], "JOB DESCRIPTION: " + job);
  EXPECT_EQ(page[6], "         D E T E N T I O N   H Y D R O G R A P H");
  Page block = file_block;
  block.insert(block.end(), column_heads.begin(), column_heads.end());
  EXPECT_EQ(Page(page.begin() + 9, page.begin() + 18), block);
  for (int k = 1; k <= 29; ++k)
    EXPECT_EQ(page[static_cast<std::size_t>(17 + k)], hydrograph_table_line(record(k))) << "record " << k;
  EXPECT_EQ(page[18].substr(0, 8), "       0") << "the first clock, 0.01 min, is written as 0";
  EXPECT_EQ(page[47], "");
  EXPECT_EQ(page[48], "END OF SIMULATION -- MAXIMUM VOLUME =" + volume + "; AT TIME =" + time);

  EXPECT_EQ(ctx.shell.report_written, 1) << "as the detention computations report left it";
  EXPECT_EQ(highlighted_item(last_wait()), 4) << dump(last_wait());
}

using RoutingWhileRunningTest = WatchedRunTest;

TEST_F(RoutingWhileRunningTest, StatusLineAndTheTableScrollingUnderItsHeading) {
  copy_fixture("routing_hydrograph_rational.txt", "INFLOW.HYD");
  copy_fixture("routing_basin_storage.txt", "BASIN.STO");
  copy_fixture("routing_basin_discharge.txt", "BASIN.DIS");
  ProjectInputs& in = program.ctx.inputs;
  in.report_file = "REPORT.TXT";
  in.hydrograph_file = "INFLOW.HYD";
  in.stage_storage_file = "BASIN.STO";
  in.stage_discharge_file = "BASIN.DIS";
  fake.press({enter, down, down, down, enter, space});
  run_scripted(program);
  const std::vector<Page> pages = report_pages(read_bytes("REPORT.TXT"));
  folder.leave();

  // Minutes 0 to 57: the page break after the 41st record, minute 40.
  EXPECT_EQ(program.routing.results.count, 58);
  ASSERT_EQ(clock.screens.size(), 2u);
  const Console& s = clock.screens[1];
  EXPECT_EQ(s.row_text(25), "  ** P R O C E S S I N G **" + std::string(53, ' ')) << dump(s);
  EXPECT_TRUE(colours_are(s, 25, 1, 80, 16, 6));
  EXPECT_EQ(s.scroll_top(), 6);
  EXPECT_EQ(s.scroll_bottom(), 23);
  EXPECT_EQ(text_at(s, 3, 14, 4), "TIME");
  // The report line of a record comes before its screen row: the 40th
  // record, minute 39, stands on the last row, its line not yet ended.
  for (int row = 6; row <= 23; ++row)
    EXPECT_EQ(text_at(s, row, 11, 8), number_picture(16 + row, "########")) << row << "\n" << dump(s);
  for (int row = 6; row <= 23; ++row) EXPECT_EQ(s.at(row, 1).ch, 0xB3) << row;
  for (int row = 6; row <= 23; ++row) EXPECT_EQ(s.at(row, 80).ch, 0xB3) << row;
  EXPECT_EQ(s.cursor_row(), 23);

  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].size(), 59u);
  EXPECT_EQ(pages[1][6], "         D E T E N T I O N   H Y D R O G R A P H (Cont'd)");
  EXPECT_EQ(pages[1].size(), 9u + 3 + 17 + 2);
  EXPECT_EQ(pages[1][12].substr(0, 8), "      41");
  EXPECT_EQ(program.ctx.shell.report_written, 0);
}

}  // namespace
}  // namespace kovril::test::basin
