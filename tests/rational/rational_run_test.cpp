// A modified rational run through the program, from the form's Accept to the
// key after the table: the screen table, the report added to an earlier one,
// the inflow hydrograph file, and the failures the traps report.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "project/numbers.h"
#include "rational/rational_screen_fixture.h"

namespace kovril::test {
namespace {

const std::string bar(1, '\xB3');
const char* const end_label = "    END OF COMPUTATIONS -- MAXIMUM VOLUME =";

// A line of the table window: `text` from column 1, the frame side at 80.
std::string framed(const std::string& text) {
  std::string line = text;
  line.resize(79, ' ');
  return line + bar;
}

std::string duration_column(int t) {
  char text[16];
  std::snprintf(text, sizeof text, "%12d", t);
  return text;
}

void expect_heading(const Console& s) {
  const std::string rule = repeat(0xC4, 8) + std::string(7, ' ') + repeat(0xC4, 7) + std::string(7, ' ') +
                           repeat(0xC4, 7) + std::string(7, ' ') + repeat(0xC4, 9);
  const std::string lines[] = {
      " STORM         AVERAGE       MAXIMUM       REQUIRED",
      "DURATION       INFLOW        RELEASE       DETENTION",
      " (min)          (cfs)         (cfs)         (cu ft)",
      rule,
  };
  for (int i = 0; i < 4; ++i) {
    const int row = 3 + i;
    const int width = static_cast<int>(lines[i].size());
    EXPECT_EQ(text_at(s, row, 1, 12), bar + std::string(11, ' ')) << row;
    EXPECT_EQ(text_at(s, row, 13, width), lines[i]) << row << "\n" << dump(s);
    EXPECT_TRUE(colours_are(s, row, 13, width, 15, 0)) << row;
  }
}

// The example inputs on the 60-minute curve.
class RationalRunTest : public RationalScreenTest {
 protected:
  void SetUp() override {
    RationalScreenTest::SetUp();
    std::filesystem::copy_file(fixture_path("rational_60min.txt"), "curve60.txt");
    ProjectInputs& in = ctx.inputs;
    in.job_description = "Pond 7, Elm Street" + std::string(22, ' ');
    set_example_inputs(in);
    in.max_release_rate_value = 99;
  }
  // The report name filled with blanks to the field width, as an edit
  // leaves it; the other two as Accept leaves them, trimmed.
  void name_files(const std::string& report, const std::string& curve, const std::string& hydrograph) {
    ctx.inputs.report_file = report + std::string(40 - report.size(), ' ');
    ctx.inputs.id_curve_file(1) = curve;
    ctx.inputs.hydrograph_file = hydrograph;
  }
};

const std::string journey_hydrograph = " 0 " + std::string(11, ' ') + " 0 \r\n" + " 12.5 " + std::string(8, ' ') +
                                       " 33.32531 \r\n" + " 45 " + std::string(10, ' ') + " 33.32531 \r\n" + " 57.5 " +
                                       std::string(8, ' ') + " 0 \r\n";

TEST_F(RationalRunTest, JourneyAfterAnEarlierReport) {
  write_bytes("report.txt", "EARLIER REPORT\r\n");
  ctx.shell.report_written = 1;
  ctx.inputs.report_file = "REPORT.TXT";
  const std::size_t form = open_inflow_form();
  // The names typed in lower case; the form upper-cases them and the files
  // are found whatever the case of their letters.
  press({down, enter});
  type("report.txt");
  press({enter, enter});
  type("curve60.txt");
  press({enter, enter});
  type("inflow.hyd");
  press({enter});
  const std::size_t table = press({space}) + 1;
  press({enter});
  run();

  const Console& s = screen_before_key(table);
  const Console& before = screen_before_key(form);
  expect_heading(s);
  for (int row : {1, 2, 24}) EXPECT_TRUE(same_row(s, before, row)) << "row " << row << "\n" << dump(s);
  EXPECT_EQ(s.row_text(25), "  Press any key to continue..." + std::string(50, ' '));

  // The last 15 rows, t = 46 to 60, the empty framed line and the END line.
  EXPECT_EQ(s.row_text(7), framed(bar + "                 46         32.67          7.10        77713.88")) << dump(s);
  EXPECT_EQ(s.row_text(21), framed(bar + "                 60         23.52          7.10        69243.00"));
  for (int row = 7; row <= 21; ++row) {
    const int t = 39 + row;
    EXPECT_EQ(text_at(s, row, 9, 12), duration_column(t)) << row;
    EXPECT_EQ(text_at(s, row, 1, 8), bar + std::string(7, ' ')) << row;
    EXPECT_EQ(text_at(s, row, 65, 16), std::string(15, ' ') + bar) << row;
    EXPECT_NE(s.at(row, 34).ch, ' ') << "the inflow ends at column 34, row " << row;
    EXPECT_NE(s.at(row, 48).ch, ' ') << "the release ends at column 48, row " << row;
    EXPECT_NE(s.at(row, 64).ch, ' ') << "the volume ends at column 64, row " << row;
    EXPECT_TRUE(colours_are(s, row, 1, 80, 7, 0)) << row;
  }
  EXPECT_EQ(s.row_text(22), framed(bar));
  const std::string volume = "   77730.84", time = "   45";
  EXPECT_EQ(s.row_text(23), framed(bar + end_label + volume + "; AT TIME =" + time));
  expect_end_line_colours(s, end_label);
  EXPECT_EQ(s.scroll_top(), 1) << "the prompt is written with the whole screen scrolling";
  EXPECT_EQ(s.scroll_bottom(), 25);

  EXPECT_EQ(ctx.inputs.max_release_rate_value, 7.1f);
  EXPECT_EQ(ctx.shell.report_written, 1);
  EXPECT_EQ(ctx.inputs.report_file, "REPORT.TXT" + std::string(30, ' '));
  EXPECT_EQ(ctx.inputs.id_curve_file(1), "CURVE60.TXT");
  EXPECT_EQ(ctx.inputs.hydrograph_file, "INFLOW.HYD");

  const std::string report = read_bytes("report.txt");
  ASSERT_EQ(report.substr(0, 35), "EARLIER REPORT\r\n\fK O V R I L  v1.01");
  const std::vector<Page> pages = report_pages(report);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[1][6], "       D E T E N T I O N   C O M P U T A T I O N S");
  EXPECT_EQ(pages[1][21], "         12         60.12          7.10        38065.20");
  EXPECT_EQ(pages[2][6], "       D E T E N T I O N   C O M P U T A T I O N S (Cont'd)");
  EXPECT_EQ(pages[2].size(), 9u + 4 + 11 + 2);
  EXPECT_EQ(pages[2].back(), "  END OF COMPUTATIONS -- MAXIMUM VOLUME =   77730.84; AT TIME =   45");
  EXPECT_EQ(read_bytes("INFLOW.HYD"), journey_hydrograph);

  EXPECT_EQ(highlighted_item(last_wait()), 3) << dump(last_wait());
  EXPECT_EQ(ctx.shell.screen_id, ScreenId::InflowHydrographForm);
}

TEST_F(RationalRunTest, TheHydrographFileWaitsForTheKey) {
  name_files("REPORT.TXT", "CURVE60.TXT", "INFLOW.HYD");
  open_inflow_form();
  press({space});
  run();  // the script ends at the key after the table
  EXPECT_EQ(text_at(last_wait(), 25, 1, 30), "  Press any key to continue...");
  EXPECT_EQ(ctx.shell.report_written, 1);
  const std::vector<Page> pages = report_pages(read_bytes("REPORT.TXT"));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0][0].substr(0, 18), "K O V R I L  v1.01") << "created, no form feed first";
  EXPECT_EQ(pages[1].back(), "  END OF COMPUTATIONS -- MAXIMUM VOLUME =   77730.84; AT TIME =   45");
  EXPECT_FALSE(std::filesystem::exists("INFLOW.HYD"));
}

TEST_F(RationalRunTest, NoRowLeavesTheEndLinesOnRows7And8) {
  name_files("REPORT.TXT", "CURVE60.TXT", "INFLOW.HYD");
  ctx.inputs.time_of_concentration = "61";
  const std::size_t table = open_inflow_form() + 1;
  press({space, enter});
  run();
  const Console& s = screen_before_key(table);
  expect_heading(s);
  EXPECT_EQ(s.row_text(7), framed(bar)) << dump(s);
  EXPECT_EQ(s.row_text(8), framed(bar + end_label + "       0.00; AT TIME =    0"));
  for (int row = 9; row <= 23; ++row) EXPECT_EQ(s.row_text(row), framed(bar)) << row;
  EXPECT_EQ(read_bytes("INFLOW.HYD"), " 0 " + std::string(11, ' ') + " 0 \r\n" + " 61 " + std::string(10, ' ') +
                                          " 0 \r\n" + " 0 " + std::string(11, ' ') + " 0 \r\n" + " 61 " +
                                          std::string(10, ' ') + " 0 \r\n");
  EXPECT_EQ(report_pages(read_bytes("REPORT.TXT")).at(0).back(),
            "  END OF COMPUTATIONS -- MAXIMUM VOLUME =       0.00; AT TIME =    0");
}

using RationalRunWhileComputingTest = WatchedRunTest;

TEST_F(RationalRunWhileComputingTest, StatusLineAndScrollingTableUnderTheHeading) {
  std::filesystem::copy_file(fixture_path("rational_60min.txt"), "curve60.txt");
  ProjectInputs& in = program.ctx.inputs;
  in.report_file = "REPORT.TXT";
  in.id_curve_file(1) = "CURVE60.TXT";
  in.hydrograph_file = "INFLOW.HYD";
  set_example_inputs(in);
  fake.press({enter, down, down, enter, space});
  run_scripted(program);
  folder.leave();

  // The first header is written before the table starts; the second at the
  // page break after the 38th row, t = 49.
  ASSERT_EQ(clock.screens.size(), 2u);
  const Console& s = clock.screens[1];
  const Console& form = fake.keyboard.screens.at(4);
  EXPECT_EQ(s.row_text(25), "  ** P R O C E S S I N G **" + std::string(53, ' ')) << dump(s);
  EXPECT_TRUE(colours_are(s, 25, 1, 80, 16, 6));
  expect_heading(s);
  for (int row : {1, 2, 24}) EXPECT_TRUE(same_row(s, form, row)) << "row " << row << "\n" << dump(s);
  for (int row = 7; row <= 23; ++row) {
    EXPECT_EQ(text_at(s, row, 9, 12), duration_column(26 + row)) << row << "\n" << dump(s);
    EXPECT_EQ(s.at(row, 1).ch, 0xB3) << row;
    EXPECT_EQ(s.at(row, 80).ch, 0xB3) << row;
  }
  EXPECT_EQ(s.scroll_top(), 7);
  EXPECT_EQ(s.scroll_bottom(), 23);
}

TEST_F(RationalRunTest, AfterTheDrainageReportTheReportIsAddedAfterAFormFeed) {
  ProjectInputs& in = ctx.inputs;
  name_files("report.txt", "curve60.txt", "inflow.hyd");
  in.id_curve_file_count = 1;
  in.overland_length = "300";
  in.overland_slope = "2";
  in.pre_runoff_coefficient = ".3";
  // Disclaimer, the flows form and its Accept, the key after its table;
  // then the inflow form and its Accept, the key after its table.
  press({enter, down, enter, space, enter, down, enter, space, enter});
  run();
  EXPECT_EQ(ctx.shell.report_written, 1);
  EXPECT_EQ(highlighted_item(last_wait()), 3) << dump(last_wait());
  const std::string report = read_bytes("report.txt");
  const std::size_t detention = report.find("       D E T E N T I O N   C O M P U T A T I O N S");
  ASSERT_NE(detention, std::string::npos) << report;
  EXPECT_EQ(report.substr(0, 18), "K O V R I L  v1.01") << "the drainage report created the file";
  const std::size_t banner = report.rfind("K O V R I L  v1.01", detention);
  ASSERT_NE(banner, std::string::npos);
  ASSERT_GT(banner, 0u);
  EXPECT_EQ(report[banner - 1], '\f');
  EXPECT_EQ(report.substr(banner - 3, 2), "\r\n") << "the drainage report's last line ends before the form feed";
  const Page detention_page = report_pages(report.substr(banner)).at(0);
  EXPECT_EQ(detention_page.at(9), "MODIFIED RATIONAL METHOD:");
  // The run starts from the time of concentration the flows computation left.
  char first_duration[16];
  std::snprintf(first_duration, sizeof first_duration, "%11.0f",
                std::floor(text_value(ctx.inputs.time_of_concentration)));
  EXPECT_EQ(detention_page.at(21).substr(0, 11), first_duration) << ctx.inputs.time_of_concentration;
  EXPECT_TRUE(std::filesystem::exists("inflow.hyd"));
}

class RationalFailureTest : public RationalRunTest {
 protected:
  static void expect_general_trap(const FakePlatform& f, const Console& s, int code) {
    char line[80];
    std::snprintf(line, sizeof line, "E R R O R : A run-time error [code: %d ] has occured in KOVRIL.EXE.", code);
    EXPECT_EQ(text_at(s, 21, 3, static_cast<int>(std::strlen(line))), line) << dump(s);
    EXPECT_EQ(text_at(s, 22, 15, 33), "Check all input/output file data.");
    EXPECT_EQ(f.speaker.tones, (std::vector<RecordingSpeaker::Tone>{{800, 2}}));
  }
  static void expect_form_again(const Context& c, const Console& s) {
    EXPECT_EQ(text_at(s, 6, 4, 57), "I N F L O W   H Y D R O G R A P H   F I L E S / I N P U T") << dump(s);
    EXPECT_EQ(c.shell.screen_id, ScreenId::InflowHydrographForm);
  }
};

TEST_F(RationalFailureTest, MissingCurveFile) {
  name_files("REPORT.TXT", "MISSING.TXT", "INFLOW.HYD");
  const std::size_t trap = open_inflow_form() + 1;
  press({space, enter});
  run();
  const Console& s = screen_before_key(trap);
  EXPECT_EQ(text_at(s, 21, 3, 34), "E R R O R : MISSING.TXT not found!") << dump(s);
  EXPECT_TRUE(colours_are(s, 21, 15, 11, 15, 4));
  EXPECT_TRUE(colours_are(s, 21, 26, 11, 7, 4));
  EXPECT_EQ(text_at(s, 22, 15, 39), "Check input filename for typing errors.");
  expect_form_again(ctx, screen_before_key(trap + 1));
  EXPECT_EQ(text_at(screen_before_key(trap + 1), 11, 40, 10), "INFLOW.HYD");
  EXPECT_FALSE(std::filesystem::exists("REPORT.TXT")) << "the report is not opened";
  EXPECT_FALSE(std::filesystem::exists("INFLOW.HYD"));
  EXPECT_EQ(ctx.shell.report_written, 0);
}

TEST_F(RationalFailureTest, ReportFileThatCannotBeCreated) {
  struct Case {
    const char* report_file;
    int code;
  };
  const Case cases[] = {
      // The system says "no such file"; in a folder that is not there the
      // platform reports that as error 76, Path not found.
      {"NOFOLDER/REPORT.TXT", 76},
      // Blank: nothing to open, error 64, Bad file name.
      {"", 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("report file \"") + c.report_file + "\"");
    FakePlatform f;
    Program p{f.platform};
    p.ctx.inputs = ctx.inputs;
    p.ctx.inputs.report_file = std::string(c.report_file) + std::string(40 - std::strlen(c.report_file), ' ');
    p.ctx.inputs.id_curve_file(1) = "CURVE60.TXT";
    p.ctx.inputs.hydrograph_file = "INFLOW.HYD";
    f.press({enter, down, down, enter, space, enter});
    run_scripted(p);
    const std::size_t trap = 5;
    expect_general_trap(f, f.keyboard.screens.at(trap), c.code);
    expect_form_again(p.ctx, f.keyboard.screens.at(trap + 1));
    EXPECT_EQ(p.ctx.shell.report_written, 0);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(".")) files.push_back(entry.path().filename());
    EXPECT_EQ(files, std::vector<std::string>{"curve60.txt"}) << "nothing else written";
  }
}

TEST_F(RationalFailureTest, HydrographFileThatCannotBeCreated) {
  name_files("REPORT.TXT", "CURVE60.TXT", "NOFOLDER/INFLOW.HYD");
  const std::size_t table = open_inflow_form() + 1;
  press({space, enter, enter});
  run();
  EXPECT_EQ(text_at(screen_before_key(table), 25, 1, 30), "  Press any key to continue...");
  expect_general_trap(fake, screen_before_key(table + 1), 76);
  expect_form_again(ctx, screen_before_key(table + 2));
  EXPECT_EQ(ctx.shell.report_written, 1);
  const std::string report = read_bytes("REPORT.TXT");
  EXPECT_EQ(report.substr(report.size() - 70),
            "  END OF COMPUTATIONS -- MAXIMUM VOLUME =   77730.84; AT TIME =   45\r\n")
      << "the finished report stays";
}

}  // namespace
}  // namespace kovril::test
