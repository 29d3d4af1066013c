#pragma once
// The life of the program: start-up, the main loop with its menu and error
// traps, and the exit screen.

#include <array>
#include <functional>

#include "drainage/drainage_state.h"
#include "platform/run_time_error.h"
#include "routing/routing.h"
#include "ui/context.h"

namespace kovril {

struct Program;
using ScreenProc = std::function<void(Program&)>;

// The operations the main menu starts. Each input screen sets screen_id on
// entry and returns when the user leaves it or its work is done.
struct MenuActions {
  std::array<ScreenProc, 4> input_screens;  // by ScreenId 0..3
  ScreenProc graph_menu;
  ScreenProc print_report;
  ScreenProc save;
  ScreenProc load;
};

// The program's own operations.
MenuActions standard_menu_actions();

// Everything that lives from start-up to exit.
struct Program {
  explicit Program(Platform& platform) : ctx(platform), actions(standard_menu_actions()) {}
  Context ctx;
  MenuActions actions;
  DrainageState drainage;
  RoutingState routing;
};

// start_up, then main_loop; returns once the exit screen is drawn.
void run_program(Program& program);

void start_up(Program& program);
void main_loop(Program& program);
void run_main_menu(Program& program);
void show_exit_screen(Console& console);

// Reports a run-time error as the armed trap does, in the red box with a
// beep, and waits for a key. The caller resumes the main loop. The file trap
// names the file of a FileError, otherwise the file it was armed for.
void report_run_time_error(Context& ctx, const RunTimeError& error);
void report_run_time_error(Context& ctx, ErrorCode code);

}  // namespace kovril
