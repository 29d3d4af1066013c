#pragma once
// The drainage screens driven through the whole program: scripted keys from
// the disclaimer on, each test in a folder of its own.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/program_fixture.h"

namespace kovril::test::drainage {

inline const std::string blanks40(40, ' ');
// The value column of a form row as "[None]" shows it.
inline const std::string none_shown = "[None]" + std::string(34, ' ');

// What the user types into the time of concentration form, row by row;
// nullopt moves past a row without editing it.
struct FlowsFormKeys {
  std::optional<std::string> job_description, report_file, drainage_area, overland_length, overland_slope,
      channel_length, channel_slope, channel_width, channel_depth, mannings_n, pre_coefficient, post_coefficient;
  std::vector<std::string> curve_files;  // typed down the list from row 18
};

// The example of the flow computation: 1 ac, 100 ft at 1 %, a 600 ft channel
// of slope .01, 4 ft by 1 ft, n .03, c .3 and .7, the TEST curve.
FlowsFormKeys worked_example_keys();

// The same inputs set directly, blank-filled as the form's edits leave them.
void set_worked_example(ProjectInputs& inputs);

class DrainageScreenTest : public ProgramInFolderTest {
 protected:
  // Types `text` into the field being edited and ends the edit with ENTER.
  void enter_text(std::string_view text) {
    fake.type(text);
    fake.press({enter});
  }
  void press_del(int times) {
    for (int i = 0; i < times; ++i) fake.press({del});
  }
  void move_down(int rows) {
    for (int i = 0; i < rows; ++i) fake.press({down});
  }

  // From start-up: the disclaimer's key, then ENTER on menu item 1 or 2.
  void open_runoff_tables() { press({enter, enter}); }
  void open_flows_form() { press({enter, down, enter}); }

  // ENTER on the highlighted (entry) row and its three cells typed.
  void type_table_row(std::string_view description, std::string_view area, std::string_view c);
  // Rows 6 to 18 of the flows form from the highlight on row 6.
  void type_flows_form(const FlowsFormKeys& keys);
  // SPACE (Accept), then the keys `then`, ESC twice to leave, and the run.
  // Returns the indexes of the keys read right after Accept and right after
  // `then`.
  std::pair<std::size_t, std::size_t> accept_and_run(std::initializer_list<Key> then = {});
};

// The row of the navigator's marker in column 3 of the work area: 0 when
// there is none, -1 when there are several.
int marker_row(const Console& screen);

// The report file cut into its lines at CR LF; fails the test on a lone CR or LF.
std::vector<std::string> report_lines(const std::string& bytes);

// Compares a report with a fixture of tests/data line by line, the DATE and
// TIME lines masked; every DATE and TIME line must show the fixed clock.
void expect_report_like_fixture(const std::string& report, const std::string& fixture);

}  // namespace kovril::test::drainage
