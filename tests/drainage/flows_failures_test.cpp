// What the flow computation leaves behind when a file or a value fails: the
// trap's report, the form brought back, and the report file as far as it got.

#include <gtest/gtest.h>

#include "drainage/drainage_screens.h"

namespace kovril::test::drainage {
namespace {

class FlowsFailureTest : public DrainageScreenTest {
 protected:
  void SetUp() override {
    DrainageScreenTest::SetUp();
    copy_fixture("id_test.txt", "test.id");
  }
};

// The value column of the form as the worked example was typed.
void expect_form_as_typed(const Console& screen) {
  const std::string values[] = {padded("Worked example"),
                                padded("REPORT.TXT"),
                                padded("1"),
                                padded("100"),
                                padded("1"),
                                padded("600"),
                                padded(".01"),
                                padded("4"),
                                padded("1"),
                                padded(".03"),
                                padded(".3"),
                                padded(".7")};
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(text_at(screen, 6 + i, 40, 40), values[i]) << "row " << 6 + i << "\n" << dump(screen);
}

TEST_F(FlowsFailureTest, AMissingCurveFileIsNamedAndTheFormComesBackAsTyped) {
  FlowsFormKeys keys = worked_example_keys();
  keys.curve_files = {"nosuch.id"};
  open_flows_form();
  type_flows_form(keys);
  const auto [error_box, form] = accept_and_run({space});

  const Console& box = screen_before_key(error_box);
  expect_box_runs(box, 21, 3, {{"E R R O R : ", 0}, {"NOSUCH.ID", 15}, {" not found!", 7}});
  expect_box_runs(box, 22, 15, {{"Check input filename for typing errors.", 7}});
  ASSERT_EQ(fake.speaker.tones.size(), 1u);
  EXPECT_EQ(fake.speaker.tones[0], (RecordingSpeaker::Tone{800, 2}));
  EXPECT_EQ(ctx.shell.error_file_name, "NOSUCH.ID");

  const Console& reopened = screen_before_key(form);
  EXPECT_EQ(text_at(reopened, 4, 4, 53), "T I M E   O F   C O N C E N T R A T I O N / F L O W S") << dump(reopened);
  expect_form_as_typed(reopened);
  EXPECT_EQ(text_at(reopened, 18, 40, 40), padded("NOSUCH.ID"));
  EXPECT_EQ(text_at(reopened, 25, 1, 9), "  [SPACE]");
  EXPECT_EQ(ctx.shell.screen_id, ScreenId::FlowsForm);
  EXPECT_EQ(ctx.shell.report_written, 0);
}

TEST_F(FlowsFailureTest, AReportFileThatCannotBeCreatedGoesThroughTheFileAccessTrap) {
  set_worked_example(ctx.inputs);
  ctx.inputs.report_file = padded("NO_FOLDER/REPORT.TXT");
  open_flows_form();
  const auto [error_box, form] = accept_and_run({space});

  const Console& box = screen_before_key(error_box);
  EXPECT_EQ(ctx.shell.error_file_name, "NO_FOLDER/REPORT.TXT");
  EXPECT_EQ(text_at(box, 21, 3, 12), "E R R O R : ") << dump(box);
  const std::string rows = box.row_text(21) + box.row_text(22);
  const auto at = rows.find("NO_FOLDER/REPORT.TXT");
  ASSERT_NE(at, std::string::npos) << dump(box);
  const int row = at < 80 ? 21 : 22;
  EXPECT_TRUE(colours_are(box, row, static_cast<int>(at % 80) + 1, 20, 15, 4));
  EXPECT_EQ(text_at(box, 9, 4, 30), "                  INTENSITY  I") << "the computation had begun";
  EXPECT_EQ(text_at(screen_before_key(form), 4, 4, 9), "T I M E  ") << dump(screen_before_key(form));
  EXPECT_EQ(ctx.shell.report_written, 0);
  EXPECT_EQ(ctx.inputs.time_of_concentration, "");
}

// DOS reports a missing folder as "Path not found" (76), not as a missing file.
TEST_F(FlowsFailureTest, AReportFileInAMissingFolderIsReportedAsPathNotFound) {
  set_worked_example(ctx.inputs);
  ctx.inputs.report_file = padded("NO_FOLDER/REPORT.TXT");
  open_flows_form();
  const std::size_t error_box = accept_and_run({space}).first;
  const Console& box = screen_before_key(error_box);
  expect_box_runs(box, 21, 3, {{"E R R O R : ", 0}, {"Path not found!", 7}});
  expect_box_runs(box, 22, 15, {{"Cannot access ", 7}, {"NO_FOLDER/REPORT.TXT", 15}, {".", 7}});
}

struct BadValueCase {
  const char* name;
  std::string ProjectInputs::*field;
  const char* value;
  int code;
};
void PrintTo(const BadValueCase& c, std::ostream* os) { *os << c.name << " \"" << c.value << "\""; }

class BadValueTest : public FlowsFailureTest, public ::testing::WithParamInterface<BadValueCase> {};

TEST_P(BadValueTest, IsReportedByTheGeneralTrapBeforeTheReportIsWritten) {
  set_worked_example(ctx.inputs);
  ctx.inputs.*GetParam().field = padded(GetParam().value);
  write_bytes("REPORT.TXT", "EARLIER REPORT\r\n");
  open_flows_form();
  const auto [error_box, form] = accept_and_run({space});

  const Console& box = screen_before_key(error_box);
  const std::string code = "[code: " + std::to_string(GetParam().code) + " ]";
  expect_box_runs(box, 21, 3,
              {{"E R R O R : ", 0}, {"A run-time error ", 7}, {code, 15}, {" has occured in KOVRIL.EXE.", 7}});
  EXPECT_EQ(text_at(box, 8, 4, 30), "                  EXISTING   D") << "the table heads are shown";
  EXPECT_EQ(read_bytes("REPORT.TXT"), "EARLIER REPORT\r\n");
  EXPECT_EQ(text_at(screen_before_key(form), 4, 4, 9), "T I M E  ") << dump(screen_before_key(form));
  EXPECT_EQ(ctx.shell.screen_id, ScreenId::FlowsForm);
  EXPECT_EQ(ctx.shell.report_written, 0);
}

INSTANTIATE_TEST_SUITE_P(
    FlowsFailureTest, BadValueTest,
    ::testing::Values(BadValueCase{"ChannelSlopeZero", &ProjectInputs::channel_slope, "0", 11},
                      BadValueCase{"ManningsNZero", &ProjectInputs::mannings_n, "0", 11},
                      BadValueCase{"ChannelWidthZero", &ProjectInputs::channel_width, "0", 11},
                      BadValueCase{"ChannelDepthZero", &ProjectInputs::channel_depth, "0", 11},
                      BadValueCase{"NegativeChannelSlope", &ProjectInputs::channel_slope, "-.01", 5},
                      BadValueCase{"NegativeHydraulicRadius", &ProjectInputs::channel_width, "-1", 5},
                      BadValueCase{"NegativeOverlandSlope", &ProjectInputs::overland_slope, "-1", 5}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(FlowsFailureTest, ASecondCurveMissingKeepsWhatTheFirstWrote) {
  set_worked_example(ctx.inputs);
  ctx.inputs.id_curve_file(2) = padded("MISSING.ID");
  ctx.inputs.id_curve_file_count = 2;
  open_flows_form();
  const std::size_t error_box = accept_and_run({space}).first;

  expect_box_runs(screen_before_key(error_box), 21, 3, {{"E R R O R : ", 0}, {"MISSING.ID", 15}, {" not found!", 7}});
  EXPECT_EQ(text_at(screen_before_key(error_box), 12, 6, 14), "          TEST");
  EXPECT_EQ(ctx.inputs.max_release_rate, "1.180531");
  EXPECT_EQ(ctx.inputs.time_of_concentration, "9.83833");
  EXPECT_EQ(ctx.shell.report_written, 0);

  // Page 1 of the worked example with its one line, and nothing after it.
  expect_report_like_fixture(read_bytes("REPORT.TXT"), "worked_example_page_1.txt");
}

TEST_F(FlowsFailureTest, ACurveBeyondItsLastDurationRaisesCodeFive) {
  set_worked_example(ctx.inputs);
  write_bytes("short.id", "SHORT\r\n4, 8\r\n8, 6\r\n16, 4\r\n");  // ends before the existing 17.0 minutes
  ctx.inputs.id_curve_file(1) = padded("SHORT.ID");
  open_flows_form();
  const std::size_t error_box = accept_and_run({space}).first;
  expect_box_runs(screen_before_key(error_box), 21, 3, {{"E R R O R : ", 0}, {"A run-time error ", 7}, {"[code: 5 ]", 15}});
  EXPECT_EQ(ctx.shell.report_written, 0);
  EXPECT_EQ(ctx.inputs.max_release_rate, "");
}

TEST_F(FlowsFailureTest, ACorruptedCurveCanBeReadOnceItIsPutRight) {
  set_worked_example(ctx.inputs);
  copy_fixture("id_test_blank_line.txt", "test.id");
  open_flows_form();
  press({space});
  const std::size_t error_box = next_key();
  press({space});  // the form comes back; the file is put right meanwhile
  press({space});
  const std::size_t results = next_key();
  press({space, esc});
  program.actions.input_screens[1] = [inner = program.actions.input_screens[1]](Program& p) {
    if (p.ctx.shell.recovering == 1) copy_fixture("id_test.txt", "test.id");
    inner(p);
  };
  run();

  expect_box_runs(screen_before_key(error_box), 21, 3,
              {{"E R R O R : ", 0}, {"TEST.ID", 15}, {" appears to be corrupted!", 7}});
  expect_box_runs(screen_before_key(error_box), 22, 15, {{"Check for bad data or blank lines at end of file.", 7}});
  EXPECT_EQ(text_at(screen_before_key(results), 12, 6, 14), "          TEST") << dump(screen_before_key(results));
  EXPECT_EQ(ctx.shell.report_written, 1);
}

}  // namespace
}  // namespace kovril::test::drainage
