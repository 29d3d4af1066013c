#include <algorithm>

#include "app/program.h"
#include "ui/frame.h"

namespace kovril {

namespace {

constexpr int first_item_row = 10;
constexpr int item_column = 25;

int item_row(float choice) { return first_item_row - 1 + static_cast<int>(choice); }

void show_item(Console& console, float choice, bool highlighted) {
  const int row = item_row(choice);
  const char* text = menu_items.at(static_cast<std::size_t>(choice - 1));
  if (highlighted) {
    write_at(console, row, item_column - 1, std::string(1, glyph::marker), colour::white, colour::black);
    write_at(console, row, item_column, text, colour::white, colour::cyan);
  } else {
    write_at(console, row, item_column - 1, " ", colour::light_grey, colour::black);
    write_at(console, row, item_column, text, colour::light_grey, colour::black);
  }
}

// The recovery pass after an error: re-open the input screen that was in use.
void recover(Program& program) {
  Context& ctx = program.ctx;
  ShellState& shell = ctx.shell;
  if (shell.screen_id == screen::file_save_load) {
    shell.screen_id = shell.menu_choice - 1;
  } else if (shell.screen_id >= screen::runoff_tables && shell.screen_id <= screen::detention_basin_form &&
             shell.screen_id == static_cast<int>(shell.screen_id)) {
    draw_form_key_bar(ctx);
    program.actions.input_screens.at(static_cast<std::size_t>(shell.screen_id))(program);
  }
  shell.recovering = 0;
}

enum class MenuKey { Select, Exit, Save, Load };

// Shows the menu and moves its highlight until a key that acts.
MenuKey choose(Context& ctx) {
  Console& console = ctx.console();
  ShellState& shell = ctx.shell;
  draw_menu_key_bar(console);
  for (float item = 1; item <= 6; ++item) show_item(console, item, false);
  // The highlight stands on the item of the screen entered last.
  shell.menu_choice = std::clamp<float>(shell.screen_id + 1, 1, 6);
  show_item(console, shell.menu_choice, true);
  for (;;) {
    const Key key = ctx.keyboard().read_key();
    if (key.is(keys::enter)) return MenuKey::Select;
    if (key.is(keys::escape)) return MenuKey::Exit;
    if (key.is('S') || key.is('s')) return MenuKey::Save;
    if (key.is('L') || key.is('l')) return MenuKey::Load;
    if (!key.is_extended()) continue;
    show_item(console, shell.menu_choice, false);
    if (key.is_scan(keys::up)) shell.menu_choice = std::max<float>(shell.menu_choice - 1, 1);
    if (key.is_scan(keys::down)) shell.menu_choice = std::min<float>(shell.menu_choice + 1, 6);
    show_item(console, shell.menu_choice, true);
  }
}

void start_item(Program& program) {
  Context& ctx = program.ctx;
  const int choice = static_cast<int>(ctx.shell.menu_choice);
  switch (choice) {
    case 1:
    case 2:
    case 3:
    case 4:
      draw_form_key_bar(ctx);
      program.actions.input_screens.at(static_cast<std::size_t>(choice - 1))(program);
      break;
    case 5:
      // The graph menu starts on its first graph and moves menu_choice itself.
      ctx.shell.menu_choice = 1;
      program.actions.graph_menu(program);
      break;
    case 6:
      if (ctx.shell.report_written == 1) program.actions.print_report(program);
      break;
    default:
      break;
  }
}

}  // namespace

void run_main_menu(Program& program) {
  Context& ctx = program.ctx;
  for (;;) {
    clear_work_area(ctx.console());
    if (ctx.shell.recovering == 1) {
      recover(program);
      continue;
    }
    switch (choose(ctx)) {
      case MenuKey::Exit:
        return;
      case MenuKey::Save:
        program.actions.save(program);
        break;
      case MenuKey::Load:
        program.actions.load(program);
        break;
      case MenuKey::Select:
        clear_work_area(ctx.console());
        start_item(program);
        break;
    }
  }
}

}  // namespace kovril
