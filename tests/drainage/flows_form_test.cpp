// The time of concentration/flows form: how values are stored and shown, the
// walk down the curve file list, and when Accept computes.

#include <gtest/gtest.h>

#include <filesystem>

#include "drainage/drainage_screens.h"

namespace kovril::test::drainage {
namespace {

using FlowsFormTest = DrainageScreenTest;

std::string value_at(const Console& screen, int row) { return text_at(screen, row, 40, 40); }

TEST_F(FlowsFormTest, OpeningShowsTheLabelsAndTheValuesAsStored) {
  ctx.inputs.overland_length = "0";  // as a loaded project holds it
  ctx.inputs.id_curve_file(1) = "FIRST.ID";
  ctx.inputs.id_curve_file(2) = "SECOND.ID";
  open_flows_form();
  const std::size_t form = next_key();
  press({esc, esc});
  run();

  const Console& screen = screen_before_key(form);
  EXPECT_EQ(text_at(screen, 4, 4, 53), "T I M E   O F   C O N C E N T R A T I O N / F L O W S") << dump(screen);
  EXPECT_TRUE(colours_are(screen, 4, 4, 53, 15, 0));
  const char* const labels[] = {"Job description:",
                                "Report output filename:",
                                "Drainage area (ac):",
                                "Length of overland flow (ft):",
                                "Average overland slope (%):",
                                "Length of channel flow (ft):",
                                "Average channel slope (ft/ft):",
                                "Average channel width (ft):",
                                "Average channel depth (ft):",
                                "Manning's \"n\" value:",
                                "Predevelopment runoff coefficient:",
                                "Postdevelopment runoff coefficient:",
                                "Intensity/duration input filename:"};
  for (int i = 0; i < 13; ++i) {
    const int length = static_cast<int>(std::string(labels[i]).size());
    EXPECT_EQ(text_at(screen, 6 + i, 4, length), labels[i]);
    EXPECT_TRUE(colours_are(screen, 6 + i, 4, length, 7, 0)) << "row " << 6 + i;
  }
  for (int row : {6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17}) EXPECT_EQ(value_at(screen, row), none_shown) << row;
  EXPECT_EQ(value_at(screen, 9), padded("0"));  // shown as stored until it is edited
  EXPECT_EQ(value_at(screen, 18), padded("FIRST.ID"));
  EXPECT_EQ(value_at(screen, 19), padded("SECOND.ID"));
  EXPECT_EQ(value_at(screen, 20), blanks40);
  EXPECT_TRUE(colours_are(screen, 6, 40, 40, 15, 0));
  EXPECT_EQ(marker_row(screen), 6);
  EXPECT_EQ(ctx.shell.screen_id, ScreenId::FlowsForm);
}

TEST_F(FlowsFormTest, EditsAreStoredBlankFilledAndShownByTheirRowsRule) {
  struct Case {
    int row;
    const char* typed;  // over the text the row holds, in overwrite mode
    std::string ProjectInputs::*field;
    std::string stored;
    std::string shown;
  };
  const Case cases[] = {
      {6, "Job One", &ProjectInputs::job_description, padded("Job One"), padded("Job One")},
      {7, "out.rpt", &ProjectInputs::report_file, padded("OUT.RPT"), padded("OUT.RPT")},
      {8, "abc", &ProjectInputs::drainage_area, padded("ABC"), none_shown},
      {9, "", &ProjectInputs::overland_length, padded("0"), none_shown},  // "0" kept by ENTER
      {10, "1.5", &ProjectInputs::overland_slope, padded("1.5"), padded("1.5")},
      {11, "1e2", &ProjectInputs::channel_length, padded("1E2"), padded("1E2")},
  };
  ctx.inputs.overland_length = "0";
  open_flows_form();
  for (const Case& c : cases) {
    press({enter});
    enter_text(c.typed);
  }
  const std::size_t after = next_key();
  press({esc, esc});
  run();

  const Console& screen = screen_before_key(after);
  for (const Case& c : cases) {
    EXPECT_EQ(ctx.inputs.*c.field, c.stored) << "row " << c.row;
    EXPECT_EQ(value_at(screen, c.row), c.shown) << "row " << c.row << "\n" << dump(screen);
    EXPECT_TRUE(colours_are(screen, c.row, 40, 40, 15, 0)) << "row " << c.row;
    EXPECT_EQ(screen.at(c.row, 3).ch, ' ') << "row " << c.row;
  }
  EXPECT_EQ(marker_row(screen), 12);
}

TEST_F(FlowsFormTest, ABlankJobDescriptionOrReportNameShowsAsNone) {
  ctx.inputs.job_description = "Old job";
  ctx.inputs.report_file = "OLD.RPT";
  open_flows_form();
  press({enter});
  press_del(7);
  press({enter, enter});
  press_del(7);
  press({enter});
  const std::size_t after = next_key();
  press({esc, esc});
  run();
  EXPECT_EQ(value_at(screen_before_key(after), 6), none_shown) << dump(screen_before_key(after));
  EXPECT_EQ(value_at(screen_before_key(after), 7), none_shown);
  EXPECT_EQ(ctx.inputs.job_description, blanks40);
  EXPECT_EQ(ctx.inputs.report_file, blanks40);
}

void preset_curve_files(ProjectInputs& in, std::initializer_list<const char*> names) {
  int slot = 1;
  for (const char* name : names) in.id_curve_file(slot++) = name;
  in.id_curve_file_count = static_cast<float>(names.size());
}

TEST_F(FlowsFormTest, ClearingANameMovesTheNamesBelowUpAndEditsTheOneMovedUp) {
  preset_curve_files(ctx.inputs, {"A", "B", "C"});
  open_flows_form();
  move_down(12);   // to the curve list on row 18
  press({enter});  // the walk starts on A
  press({enter});  // A confirmed: B is edited
  press({del, enter});  // B cleared: C moves up and is edited in its place
  const std::size_t editing_c = next_key();
  press({enter});  // C confirmed: slot 3, now empty, is edited
  const std::size_t editing_slot_3 = next_key();
  press({enter});  // left empty: the walk ends
  const std::size_t after = next_key();
  press({esc, esc});
  run();

  const Console& c_screen = screen_before_key(editing_c);
  EXPECT_EQ(value_at(c_screen, 18), padded("A")) << dump(c_screen);
  EXPECT_EQ(value_at(c_screen, 19), padded("C"));
  EXPECT_TRUE(colours_are(c_screen, 19, 40, 40, 0, 3));
  EXPECT_EQ(value_at(c_screen, 20), blanks40);
  EXPECT_EQ(c_screen.cursor_row(), 19);
  EXPECT_TRUE(c_screen.cursor_visible());

  const Console& slot_3 = screen_before_key(editing_slot_3);
  EXPECT_TRUE(colours_are(slot_3, 20, 40, 40, 0, 3)) << dump(slot_3);
  EXPECT_TRUE(colours_are(slot_3, 19, 40, 40, 15, 0));
  EXPECT_EQ(slot_3.cursor_row(), 20);

  const Console& screen = screen_before_key(after);
  EXPECT_EQ(value_at(screen, 18), padded("A")) << dump(screen);
  EXPECT_EQ(value_at(screen, 19), padded("C"));
  for (int row = 20; row <= 23; ++row) EXPECT_EQ(value_at(screen, row), blanks40) << row;
  EXPECT_EQ(marker_row(screen), 18);
  EXPECT_EQ(ctx.inputs.id_curve_file_count, 2);
  EXPECT_EQ(ctx.inputs.id_curve_file(1), padded("A"));
  EXPECT_EQ(ctx.inputs.id_curve_file(2), padded("C"));
  for (int slot = 3; slot <= 6; ++slot) EXPECT_TRUE(is_blank(ctx.inputs.id_curve_file(slot))) << slot;
}

TEST_F(FlowsFormTest, ClearingTheOnlyNameLeavesNoneAndNoFiles) {
  preset_curve_files(ctx.inputs, {"ONLY.ID"});
  open_flows_form();
  move_down(12);  // to the curve list on row 18
  press({enter});
  press_del(7);
  press({enter});
  const std::size_t after = next_key();
  press({esc, esc});
  run();
  const Console& screen = screen_before_key(after);
  EXPECT_EQ(value_at(screen, 18), none_shown) << dump(screen);
  EXPECT_TRUE(colours_are(screen, 18, 40, 40, 15, 0));
  EXPECT_EQ(marker_row(screen), 18);  // the navigator's and not another editor's wait
  EXPECT_EQ(ctx.inputs.id_curve_file_count, 0);
  EXPECT_TRUE(is_blank(ctx.inputs.id_curve_file(1)));
}

TEST_F(FlowsFormTest, ClearingTheFirstNameEditsTheSecondInItsPlace) {
  preset_curve_files(ctx.inputs, {"A", "B"});
  open_flows_form();
  move_down(12);  // to the curve list on row 18
  press({enter, del, enter});
  const std::size_t editing_b = next_key();
  press({enter, enter});
  run();
  const Console& screen = screen_before_key(editing_b);
  EXPECT_EQ(value_at(screen, 18), padded("B")) << dump(screen);
  EXPECT_TRUE(colours_are(screen, 18, 40, 40, 0, 3));
  EXPECT_EQ(value_at(screen, 19), blanks40);
  EXPECT_EQ(ctx.inputs.id_curve_file_count, 1);
  EXPECT_EQ(ctx.inputs.id_curve_file(1), padded("B"));
}

TEST_F(FlowsFormTest, SixNamesEndTheWalkWithoutASeventhEdit) {
  open_flows_form();
  move_down(12);  // to the curve list on row 18
  press({enter});
  for (const char* name : {"a.id", "b.id", "c.id", "d.id", "e.id", "f.id"}) enter_text(name);
  const std::size_t after = next_key();
  press({esc, esc});
  run();
  const Console& screen = screen_before_key(after);
  EXPECT_EQ(marker_row(screen), 18) << dump(screen);
  for (int row = 18; row <= 23; ++row) EXPECT_TRUE(colours_are(screen, row, 40, 40, 15, 0)) << row;
  EXPECT_EQ(ctx.inputs.id_curve_file_count, 6);
  EXPECT_EQ(ctx.inputs.id_curve_file(1), padded("A.ID"));
  EXPECT_EQ(ctx.inputs.id_curve_file(6), padded("F.ID"));
  EXPECT_EQ(value_at(screen, 23), padded("F.ID"));
}

TEST_F(FlowsFormTest, EscInTheEditorKeepsTheNameAndTheWalkGoesOn) {
  preset_curve_files(ctx.inputs, {"A", "B"});
  open_flows_form();
  move_down(12);  // to the curve list on row 18
  press({enter});
  fake.type("x");
  press({esc});       // A kept
  press({del, esc});  // B kept
  press({enter});     // slot 3 left empty
  press({esc, esc});
  run();
  EXPECT_EQ(ctx.inputs.id_curve_file_count, 2);
  EXPECT_EQ(ctx.inputs.id_curve_file(1), padded("A"));
  EXPECT_EQ(ctx.inputs.id_curve_file(2), padded("B"));
}

struct IncompleteCase {
  const char* name;
  std::string ProjectInputs::*field;
  const char* value;
};
void PrintTo(const IncompleteCase& c, std::ostream* os) { *os << c.name << " \"" << c.value << "\""; }

class IncompleteFormTest : public DrainageScreenTest, public ::testing::WithParamInterface<IncompleteCase> {};

TEST_P(IncompleteFormTest, AcceptDoesNothing) {
  copy_fixture("id_test.txt", "test.id");
  set_worked_example(ctx.inputs);
  ctx.inputs.*GetParam().field = GetParam().value;
  open_flows_form();
  move_down(4);
  const std::size_t after = accept_and_run().first;
  EXPECT_TRUE(same_cells(screen_before_key(after - 1), screen_before_key(after))) << dump(screen_before_key(after));
  EXPECT_EQ(marker_row(screen_before_key(after)), 10);
  EXPECT_FALSE(std::filesystem::exists("REPORT.TXT"));
  EXPECT_EQ(ctx.shell.report_written, 0);
  EXPECT_EQ(ctx.inputs.time_of_concentration, "");
}

INSTANTIATE_TEST_SUITE_P(
    FlowsFormTest, IncompleteFormTest,
    ::testing::Values(IncompleteCase{"NoReportFile", &ProjectInputs::report_file, ""},
                      IncompleteCase{"BlankReportFile", &ProjectInputs::report_file, "          "},
                      IncompleteCase{"OverlandSlopeZero", &ProjectInputs::overland_slope, "0"},
                      IncompleteCase{"OverlandSlopeNotANumber", &ProjectInputs::overland_slope, "ABC"},
                      IncompleteCase{"NoArea", &ProjectInputs::drainage_area, ""},
                      IncompleteCase{"NoOverlandLength", &ProjectInputs::overland_length, "0"},
                      IncompleteCase{"NoPreCoefficient", &ProjectInputs::pre_runoff_coefficient, ""},
                      IncompleteCase{"NoPostCoefficient", &ProjectInputs::post_runoff_coefficient, "0"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(FlowsFormTest, AcceptDoesNothingWithoutACurveFile) {
  copy_fixture("id_test.txt", "test.id");
  set_worked_example(ctx.inputs);
  ctx.inputs.id_curve_file(1) = blanks40;
  open_flows_form();
  const std::size_t after = accept_and_run().first;
  EXPECT_TRUE(same_cells(screen_before_key(after - 1), screen_before_key(after))) << dump(screen_before_key(after));
  EXPECT_FALSE(std::filesystem::exists("REPORT.TXT"));
}

TEST_F(FlowsFormTest, AcceptComputesWithEveryChannelFieldEmpty) {
  copy_fixture("id_test.txt", "test.id");
  set_worked_example(ctx.inputs);
  for (auto field : {&ProjectInputs::channel_length, &ProjectInputs::channel_slope, &ProjectInputs::channel_width,
                     &ProjectInputs::channel_depth, &ProjectInputs::mannings_n})
    ctx.inputs.*field = "";
  open_flows_form();
  press({space});
  const std::size_t results = next_key();
  press({space, esc});
  run();

  const Console& screen = screen_before_key(results);
  EXPECT_EQ(text_at(screen, 14, 6, 39), "EXISTING TIME OF CONCENTRATION =   14.4") << dump(screen);
  EXPECT_EQ(text_at(screen, 15, 6, 39), "DEVELOPED TIME OF CONCENTRATION =   7.2");
  EXPECT_EQ(program.drainage.flow_results.travel_time, 0);
  EXPECT_EQ(program.drainage.flow_results.channel_velocity, 0);
  EXPECT_EQ(ctx.shell.report_written, 1);
  const std::string report = read_bytes("REPORT.TXT");
  EXPECT_NE(report.find("   Length of channel flow =    0.0 feet\r\n"), std::string::npos);
  EXPECT_NE(report.find("   Average channel velocity =  0.00 ft/sec\r\n"), std::string::npos);
  EXPECT_NE(report.find("   Time of travel =   0.0 minutes\r\n"), std::string::npos);
}

}  // namespace
}  // namespace kovril::test::drainage
