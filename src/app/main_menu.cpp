#include <algorithm>

#include "app/program.h"
#include "ui/frame.h"
#include "ui/menu.h"

namespace kovril {

namespace {

const MenuLayout main_menu{10, 25, menu_items};

// The recovery pass after an error: re-open the input screen that was in use.
void recover(Program& program) {
  Context& ctx = program.ctx;
  ShellState& shell = ctx.shell;
  const int screen = static_cast<int>(shell.screen_id);
  if (shell.screen_id == ScreenId::FileSaveLoad) {
    shell.screen_id = screen_of_menu_item(shell.menu_choice);
  } else if (shell.screen_id >= ScreenId::RunoffTables && shell.screen_id <= ScreenId::DetentionBasinForm) {
    draw_form_key_bar(ctx);
    program.actions.input_screens.at(static_cast<std::size_t>(screen))(program);
  }
  shell.recovering = false;
}

enum class MenuKey { Select, Exit, Save, Load };

// Shows the menu and moves its highlight until a key that acts.
MenuKey choose(Context& ctx) {
  ShellState& shell = ctx.shell;
  draw_menu_key_bar(ctx.console());
  // The highlight stands on the item of the screen entered last.
  shell.menu_choice = std::clamp(menu_item_of(shell.screen_id), 1, 6);
  const Key key = choose_menu_item(ctx, main_menu, shell.menu_choice, [](Key k) {
    return k.is(keys::enter) || k.is(keys::escape) || k.is('S') || k.is('s') || k.is('L') || k.is('l');
  });
  if (key.is(keys::enter)) return MenuKey::Select;
  if (key.is(keys::escape)) return MenuKey::Exit;
  return key.is('S') || key.is('s') ? MenuKey::Save : MenuKey::Load;
}

void start_item(Program& program) {
  Context& ctx = program.ctx;
  const int choice = ctx.shell.menu_choice;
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
      if (ctx.shell.report_written) program.actions.print_report(program);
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
    if (ctx.shell.recovering) {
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
