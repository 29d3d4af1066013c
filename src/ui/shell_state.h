#pragma once
// The application shell's run-time record: which screen was entered last,
// the main menu's highlight, the error trap armed and the recovery after an
// error. It lives from start-up to exit and is never saved.

#include <string>

namespace kovril {

// Which error trap reports a run-time error; arming one disarms the others.
enum class ErrorTrap { None, General, FileAccess, Graphics };

// The screen entered last: the main menu highlights its item (the value + 1)
// and, after an error, re-opens the input screens 0 to 3.
enum class ScreenId {
  FileSaveLoad = -1,  // while the input data file is opened, read or written
  RunoffTables = 0,
  FlowsForm = 1,
  InflowHydrographForm = 2,
  DetentionBasinForm = 3,
  GraphMenu = 4,
  Printing = 5,
};

// The main-menu item of a screen, and the screen of an item (1..6).
inline int menu_item_of(ScreenId screen) { return static_cast<int>(screen) + 1; }
inline ScreenId screen_of_menu_item(int item) { return static_cast<ScreenId>(item - 1); }

struct ShellState {
  ScreenId screen_id = ScreenId::RunoffTables;
  int menu_choice = 0;          // highlighted item of the main menu (1..6) or the graph menu (1..4)
  bool recovering = false;      // from an error report until the main menu's recovery pass
  bool report_written = false;  // a drainage or detention computations report exists
  std::string error_file_name;  // the file the file trap names
  std::string input_file_name;  // the name given at the last save or load prompt
  ErrorTrap armed_trap = ErrorTrap::None;
};

}  // namespace kovril
