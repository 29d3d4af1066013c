// The detention basin form through the program: how its rows store an edit,
// the silent refusal of an Accept with a name missing, and the failures of a
// run that the error traps report before the form is opened again.

#include <gtest/gtest.h>

#include <filesystem>

#include "routing/basin_screen_fixture.h"
#include "ui/form_field.h"

namespace kovril::test::basin {
namespace {

const std::string form_heading = "D E T E N T I O N   B A S I N   F I L E S / O P T I O N S";

bool shows_form(const Console& s) { return text_at(s, 6, 4, static_cast<int>(form_heading.size())) == form_heading; }

std::size_t open_files() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

using BasinFormTest = BasinScreenTest;

TEST_F(BasinFormTest, EditsAreStoredByTheirRowsRules) {
  ctx.inputs.report_file = "report.txt";
  ctx.inputs.printout_interval = 3;
  const std::size_t form = open_basin_form();
  press({enter});
  type("Pond a");  // row 8 keeps its case
  press({enter, enter});
  type("zzz");
  press({esc});  // ESC in the editor on row 9: the old name stays, upper-cased
  press({enter});
  type("inflow.hyd");
  press({enter, enter});
  type("   ");  // row 11: only blanks
  const std::size_t after_blanks = press({enter});
  press({down, enter});
  type("9");
  const std::size_t after_esc = press({esc}) + 1;  // the interval stays 3
  press({esc});
  run();

  const Console& f = screen_before_key(form);
  EXPECT_EQ(text_at(f, 9, 40, 40), padded("report.txt")) << "shown as stored\n" << dump(f);
  EXPECT_EQ(text_at(f, 13, 40, 4), "3   ");
  const ProjectInputs& in = ctx.inputs;
  EXPECT_EQ(in.job_description, padded("Pond a"));
  EXPECT_EQ(in.report_file, padded("REPORT.TXT"));
  EXPECT_EQ(in.hydrograph_file, padded("INFLOW.HYD"));
  EXPECT_EQ(in.stage_storage_file, padded(""));
  EXPECT_EQ(in.printout_interval, 3);
  const Console& s = screen_before_key(after_blanks + 1);
  EXPECT_EQ(text_at(s, 11, 40, 40), none_value) << dump(s);
  EXPECT_EQ(text_at(s, 9, 40, 40), padded("REPORT.TXT"));
  EXPECT_EQ(s.at(11, 3).ch, ' ') << "the marker left the edited row";
  EXPECT_EQ(s.at(12, 3).ch, 0x10);
  EXPECT_EQ(text_at(screen_before_key(after_esc), 13, 40, 6), "3     ");
  EXPECT_EQ(highlighted_item(last_wait()), 4) << "ESC goes back to the menu";
}

TEST_F(BasinFormTest, AcceptWithANameMissingStaysAndStoresTheOthersTrimmed) {
  // Each of the four names in turn only blanks; the others with blanks
  // around them, as an input data file may hold them.
  std::string ProjectInputs::*const names[] = {&ProjectInputs::report_file, &ProjectInputs::hydrograph_file,
                                                &ProjectInputs::stage_storage_file,
                                                &ProjectInputs::stage_discharge_file};
  const std::string stored[] = {"REPORT.TXT", "INFLOW.HYD", "BASIN.STO", "BASIN.DIS"};
  for (std::size_t empty = 0; empty < 4; ++empty) {
    SCOPED_TRACE("name " + std::to_string(empty) + " empty");
    FakePlatform run_fake;
    Program run_program{run_fake.platform};
    for (std::size_t i = 0; i < 4; ++i)
      run_program.ctx.inputs.*names[i] = i == empty ? std::string(40, ' ') : "  " + stored[i] + std::string(20, ' ');
    run_fake.press({enter, down, down, down, enter, down, space, esc});
    run_scripted(run_program);
    const Console& before = run_fake.keyboard.screens.at(6);
    const Console& after = run_fake.keyboard.screens.at(7);
    for (int row = 1; row <= 25; ++row) EXPECT_TRUE(same_row(before, after, row)) << row << "\n" << dump(after);
    EXPECT_TRUE(shows_form(after));
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(run_program.ctx.inputs.*names[i], i == empty ? "" : stored[i]) << i;
    EXPECT_EQ(run_program.routing.results.count, 0);
  }
  EXPECT_TRUE(std::filesystem::is_empty(".")) << "no report was written";
}

TEST_F(BasinFormTest, AFileThatCannotBeReadIsReportedAndTheFormOpenedAgain) {
  struct Case {
    const char* name;
    std::string ProjectInputs::*field;  // named as it stands, the others as BASIN.*
    const char* fixture;                // nullptr: no such file
    std::string line21, line22;
  };
  const Case cases[] = {
      {"missing hydrograph", &ProjectInputs::hydrograph_file, nullptr, "NOSUCH.DAT not found!",
       "Check input filename for typing errors."},
      {"missing stage/storage curve", &ProjectInputs::stage_storage_file, nullptr, "NOSUCH.DAT not found!",
       "Check input filename for typing errors."},
      {"stage/discharge curve with a blank line at its end", &ProjectInputs::stage_discharge_file,
       "routing_storage_empty_line_after.txt", "NOSUCH.DAT appears to be corrupted!",
       "Check for bad data or blank lines at end of file."},
  };
  copy_fixture("routing_hydrograph.txt", "BASIN.HYD");
  copy_fixture("routing_storage.txt", "BASIN.STO");
  copy_fixture("routing_basin_discharge.txt", "BASIN.DIS");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform run_fake;
    Program run_program{run_fake.platform};
    ProjectInputs& in = run_program.ctx.inputs;
    in.report_file = "REPORT.TXT";
    in.hydrograph_file = "BASIN.HYD";
    in.stage_storage_file = "BASIN.STO";
    in.stage_discharge_file = "BASIN.DIS";
    in.*c.field = "NOSUCH.DAT";
    std::filesystem::remove("NOSUCH.DAT");
    if (c.fixture) copy_fixture(c.fixture, "NOSUCH.DAT");
    // Disclaimer, item 4, Accept, the key in the error box, ESC on the form.
    run_fake.press({enter, down, down, down, enter, space, space, esc});
    run_scripted(run_program);
    const Console& box = run_fake.keyboard.screens.at(6);
    EXPECT_EQ(text_at(box, 21, 3, 12), "E R R O R : ") << dump(box);
    EXPECT_EQ(text_at(box, 21, 15, static_cast<int>(c.line21.size())), c.line21);
    EXPECT_TRUE(colours_are(box, 21, 15, 10, 15, 4)) << "the name in white";
    EXPECT_EQ(text_at(box, 22, 15, static_cast<int>(c.line22.size())), c.line22);
    EXPECT_EQ(run_program.ctx.shell.error_file_name, "NOSUCH.DAT");
    const Console& again = run_fake.keyboard.screens.at(7);
    EXPECT_TRUE(shows_form(again)) << dump(again);
    EXPECT_EQ(text_at(again, 25, 1, 9), "  [SPACE]");
    EXPECT_EQ(again.at(8, 3).ch, 0x10);
    EXPECT_FALSE(std::filesystem::exists("REPORT.TXT")) << "the report is opened after the reads";
    EXPECT_EQ(run_program.routing.results.count, 0);
    EXPECT_EQ(highlighted_item(run_fake.keyboard.screens.back()), 4);
  }
}

TEST_F(BasinFormTest, ADivisionByZeroStopsTheRunKeepingWhatItRecorded) {
  // The basin drains after 3.5 minutes; the first volume at or below 0 is
  // looked up on two equal first storages.
  copy_fixture("routing_draining_hydrograph.txt", "INFLOW.HYD");
  copy_fixture("routing_storage_equal_first.txt", "BASIN.STO");
  copy_fixture("routing_draining_discharge.txt", "BASIN.DIS");
  ProjectInputs& in = ctx.inputs;
  in.report_file = "REPORT.TXT";
  in.hydrograph_file = "INFLOW.HYD";
  in.stage_storage_file = "BASIN.STO";
  in.stage_discharge_file = "BASIN.DIS";
  const std::size_t files_before = open_files();
  const std::size_t box = open_basin_form() + 1;
  press({space, space, esc});
  run();

  const Console& s = screen_before_key(box);
  EXPECT_EQ(text_at(s, 21, 3, 67), "E R R O R : A run-time error [code: 11 ] has occured in KOVRIL.EXE.") << dump(s);
  EXPECT_EQ(text_at(s, 22, 15, 33), "Check all input/output file data.");
  EXPECT_TRUE(shows_form(screen_before_key(box + 1))) << dump(screen_before_key(box + 1));
  EXPECT_EQ(highlighted_item(last_wait()), 4);

  const RoutingResults& r = program.routing.results;
  ASSERT_EQ(r.count, 4u) << "minutes 0 to 3; the basin is empty before minute 4";
  for (int k = 1; k <= static_cast<int>(r.count); ++k) EXPECT_EQ(s.row_text(5 + k), framed_record(record(k))) << k;
  for (int row = 10; row <= 19; ++row) EXPECT_EQ(s.row_text(row), framed("")) << "no end lines, row " << row;

  EXPECT_EQ(open_files(), files_before) << "the report file was closed";
  const std::vector<Page> pages = report_pages(read_bytes("REPORT.TXT"));
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].size(), 9u + 6 + 3 + 4) << "the rows written so far, no end lines";
  for (int k = 1; k <= 4; ++k)
    EXPECT_EQ(pages[0][static_cast<std::size_t>(17 + k)], hydrograph_table_line(record(k))) << k;
}

// A hydrograph past 2^18 minutes, where the routing's clock would stop
// advancing and the run would never end: the General trap's box (numeric
// overflow) before the report is begun, then the form again.
TEST_F(BasinFormTest, AHydrographBeyondTheClocksReachIsRefusedInTheErrorBox) {
  write_bytes("INFLOW.HYD", "0, 0\r\n10, 5\r\n300000, 0\r\n");
  copy_fixture("routing_draining_discharge.txt", "BASIN.DIS");
  copy_fixture("routing_draining_discharge.txt", "BASIN.STO");
  ProjectInputs& in = ctx.inputs;
  in.report_file = "REPORT.TXT";
  in.hydrograph_file = "INFLOW.HYD";
  in.stage_storage_file = "BASIN.STO";
  in.stage_discharge_file = "BASIN.DIS";
  const std::size_t box = open_basin_form() + 1;
  press({space, space, esc});
  run();

  const Console& s = screen_before_key(box);
  EXPECT_EQ(text_at(s, 21, 3, 66), "E R R O R : A run-time error [code: 6 ] has occured in KOVRIL.EXE.") << dump(s);
  EXPECT_TRUE(shows_form(screen_before_key(box + 1))) << dump(screen_before_key(box + 1));
  EXPECT_FALSE(std::filesystem::exists("REPORT.TXT")) << "refused before the report is begun";
  EXPECT_EQ(program.routing.results.count, 0);
}

}  // namespace
}  // namespace kovril::test::basin
