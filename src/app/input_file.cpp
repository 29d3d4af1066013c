// The S and L keys of the main menu: saving and loading the input data file.

#include "app/screens.h"
#include "project/input_data_file.h"
#include "ui/frame.h"
#include "ui/line_editor.h"

namespace kovril {

namespace {

constexpr int box_fg = colour::black;
constexpr int box_bg = colour::light_grey;

// Asks for the file name under `label`; false when the user gave none or
// pressed ESC, and the menu then keeps its highlight.
bool ask_file_name(Context& ctx, const char* label) {
  Console& console = ctx.console();
  prompt_input_file_name(console);
  write_at(console, 21, 35, label, box_fg, box_bg);
  console.locate(22, 1);
  console.color(colour::white, colour::black);
  edit_line(ctx, 26, 1, 52, ctx.shell.input_file_name);
  if (is_blank(ctx.ui.edit_buffer) || ctx.ui.nav_outcome == 0) {
    ctx.shell.screen_id = ctx.shell.menu_choice - 1;
    return false;
  }
  ctx.shell.input_file_name = upper_case(ctx.ui.edit_buffer);
  ctx.shell.screen_id = screen::file_save_load;
  ctx.shell.error_file_name = trim(ctx.shell.input_file_name);
  ctx.arm(ErrorTrap::FileAccess);
  return true;
}

void done(Context& ctx) {
  ctx.arm(ErrorTrap::General);
  ctx.shell.screen_id = screen::runoff_tables;
}

}  // namespace

void prompt_input_file_name(Console& console) {
  draw_message_box(console, 21, 23, box_fg, box_bg);
  write_at(console, 22, 4, "Enter Input Filename:", box_fg, box_bg);
}

void save_inputs(Program& program) {
  Context& ctx = program.ctx;
  if (!ask_file_name(ctx, "[SAVE INPUT]")) return;
  replace_file(ctx.shell.error_file_name, input_data_text(ctx.inputs));
  done(ctx);
}

void load_inputs(Program& program) {
  Context& ctx = program.ctx;
  if (!ask_file_name(ctx, "[LOAD INPUT]")) return;
  // All or nothing: the project changes only once the whole file is read.
  ctx.inputs = load_input_data(ctx.shell.error_file_name, ctx.inputs);
  done(ctx);
}

}  // namespace kovril
