// The worked example of the flow computation typed through the screens: the
// result screen, the values handed on to the inflow hydrograph form, and the
// whole drainage report against reports written out by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "drainage/drainage_screens.h"

namespace kovril::test::drainage {
namespace {

using WorkedExampleTest = DrainageScreenTest;

// The example in single precision, worked out apart from the program:
// To = 14.4 and 7.2 min, R = .6666667 ft, V = 3.790276 ft/s, Tt = 2.63833 min.
constexpr float tc_existing = 17.038330078125f;       // min
constexpr float tc_developed = 9.83833026885986328f;  // min, just below 9.84
// On the test curve 17.038 minutes gives 4 + 1.038 * (3 - 4) / 16 = 3.935 in/hr; times the
// coefficient .3 and the area 1 that is 1.1805.
constexpr float runoff_existing = 1.18053138256073f;  // cfs, just above 1.18

// 69 characters: the description right-aligned in 14, then five numbers of 11 each. Developed, at
// 9.838 minutes: 6 + 1.838 * (4 - 6) / 8 = 5.54 in/hr, times .7 gives 3.88 cfs.
const char* const flow_row = "          TEST       3.94       5.54       1.18       3.88       2.70";

// Holds for a result screen with one curve, whose row is 12; each further curve moves the times
// down by a row.
void expect_result_screen(const Console& screen) {
  const char* const heads[] = {
      "                  EXISTING   DEVELOPED   EXISTING  DEVELOPED    RUNOFF",
      "                  INTENSITY  INTENSITY    RUNOFF    RUNOFF     INCREASE",
      "     DESCRIPTION   (in/hr)    (in/hr)     (cfs)      (cfs)      (cfs)",
  };
  for (int i = 0; i < 3; ++i) {
    const int length = static_cast<int>(std::string(heads[i]).size());
    EXPECT_EQ(text_at(screen, 8 + i, 4, length), heads[i]) << dump(screen);
    EXPECT_TRUE(colours_are(screen, 8 + i, 4, length, 15, 0));
  }
  const auto rule = [](int n) { return std::string(static_cast<std::size_t>(n), '\xC4'); };
  EXPECT_EQ(text_at(screen, 11, 4, 71),
            "     " + rule(11) + "  " + rule(9) + "  " + rule(9) + "   " + rule(8) + "  " + rule(9) + "   " + rule(8));
  // The four blanks before the row are checked too, so the row must start exactly in column 6.
  EXPECT_EQ(text_at(screen, 12, 2, 4 + 69), std::string(4, ' ') + flow_row) << dump(screen);
  EXPECT_TRUE(colours_are(screen, 12, 6, 69, 7, 0));
  // One blank row parts the last curve from the times.
  EXPECT_EQ(text_at(screen, 13, 2, 78), std::string(78, ' '));
  // Both times end in column 44.
  EXPECT_EQ(text_at(screen, 14, 2, 43), "    EXISTING TIME OF CONCENTRATION =   17.0");
  EXPECT_EQ(text_at(screen, 15, 2, 43), "    DEVELOPED TIME OF CONCENTRATION =   9.8");
  EXPECT_TRUE(colours_are(screen, 14, 6, 32, 7, 0));
  // The label takes 32 columns from column 6, which leaves 38 to 44 for the value. DEVELOPED is
  // one letter longer, so its value starts in column 39 and is one narrower.
  EXPECT_TRUE(colours_are(screen, 14, 38, 7, 15, 0));
  EXPECT_TRUE(colours_are(screen, 15, 6, 33, 7, 0));
  EXPECT_TRUE(colours_are(screen, 15, 39, 6, 15, 0));
  EXPECT_EQ(screen.at(14, 45).ch, ' ');
  EXPECT_EQ(screen.at(15, 45).ch, ' ');
  EXPECT_EQ(text_at(screen, 25, 1, 30), "  Press any key to continue...");
}

TEST_F(WorkedExampleTest, TypedIntoTheFormItShowsItsFlowsAndWritesTheTwoPageReport) {
  copy_fixture("id_test.txt", "test.id");  // typed upper-cased, found in lower case
  // The keys are queued in the order the screens ask for them, and run() comes last to work
  // through them. next_key() is called just before a press to mark it, so that the screen shown
  // when that key was due can be looked at afterwards.
  open_flows_form();
  type_flows_form(worked_example_keys());
  press({space});
  const std::size_t results = next_key();
  press({space});
  const std::size_t menu = next_key();
  press({esc});
  run();

  expect_result_screen(screen_before_key(results));
  const FlowResults& r = program.drainage.flow_results;
  EXPECT_EQ(r.tc_existing, tc_existing);
  EXPECT_EQ(r.tc_developed, tc_developed);
  // The form receives text of at most seven significant digits: 9.838330 loses its last zero.
  EXPECT_EQ(ctx.inputs.time_of_concentration, "9.83833");
  EXPECT_EQ(ctx.inputs.max_release_rate, "1.180531");
  // The full single is kept beside its text, so later use does not start from the rounded
  // 1.180531.
  EXPECT_EQ(ctx.inputs.max_release_rate_value, runoff_existing);
  EXPECT_EQ(ctx.shell.report_written, 1);
  EXPECT_EQ(ctx.shell.armed_trap, ErrorTrap::General);
  EXPECT_EQ(highlighted_item(screen_before_key(menu)), 2) << dump(screen_before_key(menu));
  EXPECT_TRUE(fake.speaker.tones.empty());

  // Asserted first, because the comparison below needs a file to read.
  ASSERT_TRUE(std::filesystem::exists("REPORT.TXT"));
  expect_report_like_fixture(read_bytes("REPORT.TXT"), "worked_example_report.txt");
}

TEST_F(WorkedExampleTest, WithItsLandUseTablesTheReportHasAThirdPage) {
  copy_fixture("id_test.txt", "test.id");
  open_runoff_tables();
  // The tables must arrive at the inputs of the worked example: .5 * .2 + .5 * .4 = .3 before
  // development, over an area of .5 + .5 = 1.
  type_table_row("Pasture", ".5", ".2");
  type_table_row("Lawn", ".5", ".4");
  press({space, space});
  // After development: .5 * .9 + .5 * .5 = .7, over the same area of 1.
  type_table_row("Roofs and paving", ".5", ".9");
  type_table_row("Lawn", ".5", ".5");
  press({space, space});
  press({down, enter});  // the menu, then the flows form
  FlowsFormKeys keys = worked_example_keys();
  keys.drainage_area = keys.pre_coefficient = keys.post_coefficient = std::nullopt;  // set by the tables
  type_flows_form(keys);
  press({space});
  const std::size_t results = next_key();
  press({space, esc});
  run();

  // These three were not typed into the flows form, so their values can only have come from the
  // tables.
  EXPECT_EQ(ctx.inputs.drainage_area, "1");
  EXPECT_EQ(ctx.inputs.pre_runoff_coefficient, ".3");
  EXPECT_EQ(ctx.inputs.post_runoff_coefficient, ".7");
  expect_result_screen(screen_before_key(results));
  EXPECT_EQ(ctx.inputs.time_of_concentration, "9.83833");
  ASSERT_TRUE(std::filesystem::exists("REPORT.TXT"));
  expect_report_like_fixture(read_bytes("REPORT.TXT"), "worked_example_report_tables.txt");
}

TEST_F(WorkedExampleTest, TwoCurvesGiveTwoRowsAndTheReleaseRateOfTheFirst) {
  copy_fixture("id_test.txt", "test.id");
  copy_fixture("id_twenty_year.txt", "storm.id");
  open_flows_form();
  FlowsFormKeys keys = worked_example_keys();
  keys.curve_files = {"test.id", "storm.id"};
  type_flows_form(keys);
  press({space});
  const std::size_t results = next_key();
  press({space, esc});
  run();

  // The second description is cut to its first 14 characters.
  const char* const second_row = "TWENTY YEAR ST       4.54       5.65       1.36       3.96       2.59";
  const Console& screen = screen_before_key(results);
  EXPECT_EQ(text_at(screen, 12, 6, 69), flow_row) << dump(screen);
  // The times are those of the first row; only the intensities differ. The increase is taken
  // before rounding: 2.59, although the rounded 3.96 - 1.36 would give 2.60.
  EXPECT_EQ(text_at(screen, 13, 6, 69), second_row);
  EXPECT_EQ(text_at(screen, 15, 6, 39), "EXISTING TIME OF CONCENTRATION =   17.0");
  EXPECT_EQ(text_at(screen, 16, 6, 39), "DEVELOPED TIME OF CONCENTRATION =   9.8");
  // The second curve would give about 1.36 here, so this shows that the first one decides.
  EXPECT_EQ(ctx.inputs.max_release_rate, "1.180531");
  EXPECT_EQ(ctx.inputs.max_release_rate_value, runoff_existing);
  EXPECT_EQ(ctx.inputs.time_of_concentration, "9.83833");

  const std::string report = read_bytes("REPORT.TXT");
  // The two rows follow each other directly, and the form feed right after them ends the page. In
  // the report each row is indented by three spaces.
  EXPECT_NE(report.find(std::string("\r\n   ") + flow_row + "\r\n   " + second_row + "\r\n\f"), std::string::npos)
      << report;
  // Page 1 names the first curve file only.
  EXPECT_NE(report.find("   Intensity/duration curve filename: TEST.ID\r\n"), std::string::npos);
  EXPECT_EQ(report.find("STORM.ID"), std::string::npos);
}

TEST_F(WorkedExampleTest, SixCurvesFillRows12To17AndTheTimesFollowTwoRowsBelow) {
  FlowsFormKeys keys = worked_example_keys();
  keys.curve_files.clear();
  // Six copies of one fixture under different names, so each row must come out the same and any
  // slip in a row's position or contents shows.
  for (int k = 1; k <= 6; ++k) {
    const std::string name = "curve" + std::to_string(k) + ".id";
    copy_fixture("id_test.txt", name);
    keys.curve_files.push_back(name);
  }
  open_flows_form();
  type_flows_form(keys);
  press({space});
  const std::size_t results = next_key();
  press({space, esc});
  run();

  const Console& screen = screen_before_key(results);
  for (int row = 12; row <= 17; ++row) EXPECT_EQ(text_at(screen, row, 6, 69), flow_row) << row << "\n" << dump(screen);
  // The last curve is on row 17, so 18 is the blank row and the times take 19 and 20.
  EXPECT_EQ(text_at(screen, 18, 2, 78), std::string(78, ' '));
  EXPECT_EQ(text_at(screen, 19, 6, 39), "EXISTING TIME OF CONCENTRATION =   17.0");
  EXPECT_EQ(text_at(screen, 20, 6, 39), "DEVELOPED TIME OF CONCENTRATION =   9.8");
  // A scroll would have moved the headings up from row 8 and could have brought text into row 3.
  EXPECT_EQ(text_at(screen, 3, 2, 78), std::string(78, ' ')) << "nothing scrolled";
  EXPECT_EQ(text_at(screen, 8, 4, 30), "                  EXISTING   D");
  const std::vector<std::string> lines = report_lines(read_bytes("REPORT.TXT"));
  // Whole lines are compared, so a row with anything added to it would not be counted.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("   ") + flow_row), 6);
}

}  // namespace
}  // namespace kovril::test::drainage
