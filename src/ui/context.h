#pragma once
// The shell-wide records every screen works on, and the platform they run on.
// One Context is made at start-up and handed down by reference.

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "project/project_inputs.h"

namespace kovril {

// Which error trap reports a run-time error; arming one disarms the others.
enum class ErrorTrap { None, General, FileAccess, Graphics };

struct ShellState {
  float screen_id = 0;       // the ScreenId of the screen entered last
  float menu_choice = 0;     // highlighted main-menu item, 1..6
  float recovering = 0;      // 1 from an error report until the recovery pass
  float report_written = 0;  // a drainage or detention computations report exists
  std::string error_file_name;
  std::string input_file_name;  // the name given at the last save or load prompt
  ErrorTrap armed_trap = ErrorTrap::None;
};

// ScreenId values.
namespace screen {
inline constexpr float file_save_load = -1;
inline constexpr float runoff_tables = 0;
inline constexpr float flows_form = 1;
inline constexpr float inflow_hydrograph_form = 2;
inline constexpr float detention_basin_form = 3;
inline constexpr float graph_menu = 4;
inline constexpr float printing = 5;
}  // namespace screen

enum class NavOutcome { Exit = 0, Edit = 1, Accept = 2 };
enum class EditMode : std::int16_t { Insert = 0, Overwrite = 1 };

struct UiState {
  std::int16_t nav_row = 0;
  float nav_outcome = 0;  // a NavOutcome, or the line editor's 1 (ENTER) / 0 (ESC)
  std::string edit_buffer;
  EditMode edit_mode = EditMode::Overwrite;

  NavOutcome outcome() const { return static_cast<NavOutcome>(static_cast<int>(nav_outcome)); }
};

struct Context {
  explicit Context(Platform& p) : platform(p) {}

  Platform& platform;
  ProjectInputs inputs;
  ShellState shell;
  UiState ui;

  Console& console() { return platform.console; }
  Keyboard& keyboard() { return platform.keyboard; }

  void arm(ErrorTrap trap) { shell.armed_trap = trap; }
};

}  // namespace kovril
