// The inflow hydrograph form through the program: what it shows on opening,
// how each row stores and shows an edit, and the Accept that computes nothing.

#include <gtest/gtest.h>

#include <filesystem>

#include "rational/rational_screen_fixture.h"
#include "ui/form_field.h"

namespace kovril::test {
namespace {

const char* const labels[] = {
    "Job description:",
    "Report output filename:",
    "Intensity/duration input filename:",
    "Inflow hydrograph output filename:",
    "Time of concentration (min):",
    "Maximum release rate (cfs):",
    "Drainage area (ac):",
    "Runoff coefficient:",
};

using InflowFormTest = RationalScreenTest;

TEST_F(InflowFormTest, OpeningShowsNoneOnlyForBlankTexts) {
  // As loaded from an input data file: not filled to the field width.
  ctx.inputs.job_description = "Pond 7";
  ctx.inputs.report_file = "";
  ctx.inputs.id_curve_file(1) = "   ";
  ctx.inputs.hydrograph_file = "INFLOW.HYD";
  ctx.inputs.time_of_concentration = "0";
  ctx.inputs.max_release_rate = "abc";
  ctx.inputs.drainage_area = " 12.3";
  ctx.inputs.post_runoff_coefficient = "";
  const std::size_t form = open_inflow_form();
  press({esc});
  run();

  const Console& s = screen_before_key(form);
  EXPECT_EQ(ctx.shell.screen_id, ScreenId::InflowHydrographForm);
  EXPECT_EQ(text_at(s, 6, 4, 57), "I N F L O W   H Y D R O G R A P H   F I L E S / I N P U T") << dump(s);
  EXPECT_TRUE(colours_are(s, 6, 4, 57, 15, 0));
  const std::string values[] = {"Pond 7", std::string(none_value), std::string(none_value), "INFLOW.HYD", "0", "abc", " 12.3", std::string(none_value)};
  for (int i = 0; i < 8; ++i) {
    const int row = 8 + i;
    const std::string label = labels[i];
    EXPECT_EQ(text_at(s, row, 4, 36), padded(label, 36)) << row;
    EXPECT_TRUE(colours_are(s, row, 4, static_cast<int>(label.size()), 7, 0)) << row;
    EXPECT_EQ(text_at(s, row, 40, 40), padded(values[i])) << row << "\n" << dump(s);
    EXPECT_TRUE(colours_are(s, row, 40, static_cast<int>(values[i].size()), 15, 0)) << row;
  }
  EXPECT_EQ(s.at(8, 3), (Cell{0x10, 15, 0}));
  for (int row = 9; row <= 15; ++row) EXPECT_EQ(s.at(row, 3).ch, ' ') << row;
  EXPECT_EQ(text_at(s, 25, 1, 9), "  [SPACE]");
  EXPECT_EQ(highlighted_item(last_wait()), 3) << "ESC goes back to the menu";
}

TEST_F(InflowFormTest, EditsAreStoredAndShownByTheirRowsRules) {
  ctx.inputs.report_file = "report.txt";
  ctx.inputs.time_of_concentration = "0";
  ctx.inputs.post_runoff_coefficient = ".85";
  open_inflow_form();
  press({enter});
  type("Pond a");  // row 8 keeps its case
  press({enter, enter});
  type("zzz");
  press({esc});  // ESC in the editor on row 9: the old name stays
  const std::size_t after_esc = press({enter});
  type("curve.txt");
  press({enter, enter});
  type("0");                            // row 11: a "0" is a name, not a number
  press({enter, enter, enter, enter});  // row 12: its "0" edited unchanged
  type("abc");                          // row 13: no number in it
  press({enter, enter});
  type(" 5x");                   // row 14: value 5
  press({enter, enter, enter});  // row 15 edited, ENTER in the editor
  const std::size_t last_form_key = press({esc});
  run();

  struct Row {
    int row;
    std::string stored;
    std::string shown;
  };
  const Row rows[] = {
      {8, padded("Pond a"), padded("Pond a")},
      {9, padded("REPORT.TXT"), padded("REPORT.TXT")},
      {10, padded("CURVE.TXT"), padded("CURVE.TXT")},
      {11, padded("0"), padded("0")},
      {12, padded("0"), std::string(none_value)},
      {13, padded("ABC"), std::string(none_value)},
      {14, padded(" 5X"), padded(" 5X")},
      {15, padded(".85"), padded(".85")},
  };
  const std::string stored[] = {ctx.inputs.job_description,       ctx.inputs.report_file,
                                ctx.inputs.id_curve_file(1),      ctx.inputs.hydrograph_file,
                                ctx.inputs.time_of_concentration, ctx.inputs.max_release_rate,
                                ctx.inputs.drainage_area,         ctx.inputs.post_runoff_coefficient};
  const Console& s = screen_before_key(last_form_key);
  for (const Row& r : rows) {
    EXPECT_EQ(stored[r.row - 8], r.stored) << "row " << r.row;
    EXPECT_EQ(text_at(s, r.row, 40, 40), r.shown) << "row " << r.row << "\n" << dump(s);
    EXPECT_TRUE(colours_are(s, r.row, 40, 40, 15, 0)) << "row " << r.row;
  }
  // ENTER on the last row leaves the marker there.
  EXPECT_EQ(s.at(15, 3).ch, 0x10) << dump(s);
  for (int row = 8; row <= 14; ++row) EXPECT_EQ(s.at(row, 3).ch, ' ') << row;

  const Console& after = screen_before_key(after_esc);
  EXPECT_EQ(after.at(10, 3).ch, 0x10) << "ESC in the editor moves the marker on\n" << dump(after);
  EXPECT_EQ(after.at(9, 3).ch, ' ');
  EXPECT_EQ(text_at(after, 9, 40, 40), padded("REPORT.TXT"));
  EXPECT_EQ(highlighted_item(last_wait()), 3);
}

TEST_F(InflowFormTest, AcceptWithoutBothNamesStaysSilentlyButTrimsThem) {
  struct Case {
    const char* curve;
    const char* hydrograph;
    const char* curve_stored;
    const char* hydrograph_stored;
  };
  const Case cases[] = {
      {"   CURVE.TXT   ", "    ", "CURVE.TXT", ""},
      {"", "  INFLOW.HYD  ", "", "INFLOW.HYD"},
      {"  ", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("curve \"") + c.curve + "\", hydrograph \"" + c.hydrograph + "\"");
    FakePlatform f;
    Program p{f.platform};
    p.ctx.inputs.id_curve_file(1) = c.curve;
    p.ctx.inputs.hydrograph_file = c.hydrograph;
    p.ctx.inputs.report_file = "  REPORT.TXT  ";
    p.ctx.inputs.time_of_concentration = "12.5";
    f.press({enter, down, down, enter, down, down, space, esc});
    run_scripted(p);
    const std::size_t before_accept = 6;
    const Console& before = f.keyboard.screens.at(before_accept);
    const Console& after = f.keyboard.screens.at(before_accept + 1);
    for (int row = 1; row <= Console::rows; ++row)
      EXPECT_TRUE(same_row(before, after, row)) << "row " << row << "\n" << dump(after);
    EXPECT_EQ(after.at(10, 3).ch, 0x10);
    for (int row = 8; row <= 15; ++row) {  // the navigator stays on row 10 until ESC
      if (row != 10) {
        EXPECT_EQ(after.at(row, 3).ch, ' ') << "row " << row;
      }
    }
    EXPECT_EQ(p.ctx.inputs.id_curve_file(1), c.curve_stored);
    EXPECT_EQ(p.ctx.inputs.hydrograph_file, c.hydrograph_stored);
    EXPECT_EQ(p.ctx.inputs.report_file, "  REPORT.TXT  ");
    EXPECT_EQ(p.ctx.shell.report_written, 0);
    EXPECT_TRUE(std::filesystem::is_empty(".")) << "nothing written";
    EXPECT_EQ(highlighted_item(f.keyboard.screens.back()), 3);
  }
}

}  // namespace
}  // namespace kovril::test
