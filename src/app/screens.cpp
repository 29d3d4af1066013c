#include "app/screens.h"

namespace kovril {

// The screens themselves are not built yet: each one only records that it
// was entered, as every screen does first, and returns to the menu.

void run_runoff_coefficient_screen(Program& program) { program.ctx.shell.screen_id = screen::runoff_tables; }
void run_flows_form(Program& program) { program.ctx.shell.screen_id = screen::flows_form; }
void run_inflow_hydrograph_form(Program& program) {
  program.ctx.shell.screen_id = screen::inflow_hydrograph_form;
}
void run_detention_basin_form(Program& program) { program.ctx.shell.screen_id = screen::detention_basin_form; }
void run_graph_menu(Program& program) { program.ctx.shell.screen_id = screen::graph_menu; }
void print_report_file(Program& program) { program.ctx.shell.screen_id = screen::printing; }
void save_inputs(Program&) {}
void load_inputs(Program&) {}

MenuActions standard_menu_actions() {
  return MenuActions{
      {run_runoff_coefficient_screen, run_flows_form, run_inflow_hydrograph_form, run_detention_basin_form},
      run_graph_menu,
      print_report_file,
      save_inputs,
      load_inputs,
  };
}

}  // namespace kovril
