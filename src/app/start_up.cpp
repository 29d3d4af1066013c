#include <new>

#include "app/program.h"
#include "ui/frame.h"

namespace kovril {

namespace {

void show_disclaimer(Console& console) {
  write_at(console, 10, 5, "DISCLAIMER OF WARRANTY:", colour::white, colour::black);
  console.color(colour::light_grey, colour::black);
  const char* const lines[] = {
      "THIS SOFTWARE AND MANUAL ARE PROVIDED  \"AS  IS\" WITHOUT WARRANTY OF ANY",
      "KIND, EITHER EXPRESSED OR IMPLIED, INCLUDING, BUT NOT  LIMITED  TO, THE",
      "IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS OF PURPOSE.  THE USER",
      "OF THIS SOFTWARE AND MANUAL ASSUMES ALL RISKS.",
  };
  int row = 12;
  for (const char* line : lines) write_at(console, row++, 5, line, colour::light_grey, colour::black);
}

}  // namespace

void start_up(Program& program) {
  // The project record and the shell state start with their start-up values
  // when the Program is made; here the opening screen is shown.
  Console& console = program.ctx.console();
  draw_frame(console);
  show_disclaimer(console);
  press_any_key(console, program.ctx.keyboard());
}

void main_loop(Program& program) {
  Context& ctx = program.ctx;
  for (;;) {
    try {
      try {
        run_main_menu(program);
        return;
      } catch (const std::bad_alloc&) {
        throw RunTimeError(ErrorCode::OutOfMemory);
      }
    } catch (const RunTimeError& error) {
      // Whatever was running is abandoned; the data in memory stays. An error
      // raised while the report itself is shown is not reported again.
      try {
        report_run_time_error(ctx, error);
      } catch (const RunTimeError&) {
      }
      ctx.shell.recovering = true;
    }
  }
}

void show_exit_screen(Console& console) {
  console.reset_scroll_region();
  console.color(colour::light_grey, colour::black);
  console.clear();
  console.locate(1, 1);
  console.print("K O V R I L  v1.01 \xFE Stormwater Detention Basin Design");
  console.line_end();
}

void run_program(Program& program) {
  start_up(program);
  main_loop(program);
  show_exit_screen(program.ctx.console());
}

}  // namespace kovril
