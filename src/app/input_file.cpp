// The S and L keys of the main menu: saving and loading the input data file.

#include <functional>
#include <string>

#include "app/screens.h"
#include "project/input_data_file.h"
#include "ui/file_trap.h"
#include "ui/frame.h"
#include "ui/form_field.h"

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
  const EditResult edit = edit_text(ctx, 26, 52, ctx.shell.input_file_name);
  if (is_blank(edit.text) || !edit.kept) {
    ctx.shell.screen_id = screen_of_menu_item(ctx.shell.menu_choice);
    return false;
  }
  ctx.shell.input_file_name = upper_case(edit.text);
  ctx.shell.screen_id = ScreenId::FileSaveLoad;
  return true;
}

// Asks for the name, then reads or writes the file under the file trap,
// which names it without the blanks at its ends; a complete save or load
// puts the menu's highlight on its first item.
void access_input_file(Context& ctx, const char* label, const std::function<void(const std::string&)>& access) {
  if (!ask_file_name(ctx, label)) return;
  {
    const std::string name = trim(ctx.shell.input_file_name);
    const FileTrap trap(ctx, name);
    access(name);
  }
  ctx.shell.screen_id = ScreenId::RunoffTables;
}

}  // namespace

void prompt_input_file_name(Console& console) {
  draw_message_box(console, 21, 23, box_fg, box_bg);
  write_at(console, 22, 4, "Enter Input Filename:", box_fg, box_bg);
}

void save_inputs(Program& program) {
  Context& ctx = program.ctx;
  access_input_file(ctx, "[SAVE INPUT]", [&](const std::string& name) { replace_file(name, input_data_text(ctx.inputs)); });
}

void load_inputs(Program& program) {
  Context& ctx = program.ctx;
  access_input_file(ctx, "[LOAD INPUT]", [&](const std::string& name) {
    // All or nothing: the project changes only once the whole file is read.
    ctx.inputs = load_input_data(name, ctx.inputs);
  });
}

}  // namespace kovril
