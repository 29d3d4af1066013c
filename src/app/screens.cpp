#include "app/screens.h"

#include "drainage/area_tables_screen.h"
#include "drainage/flows_form.h"
#include "graphics/graph_menu.h"
#include "rational/inflow_form.h"
#include "routing/basin_form.h"

namespace kovril {

MenuActions standard_menu_actions() {
  return MenuActions{
      {[](Program& p) { run_runoff_coefficient_screen(p.ctx, p.drainage); },
       [](Program& p) { run_flows_form(p.ctx, p.drainage); },
       [](Program& p) { run_inflow_hydrograph_form(p.ctx); },
       [](Program& p) { run_detention_basin_form(p.ctx, p.routing); }},
      [](Program& p) { run_graph_menu(p.ctx, p.routing.results); },
      print_report_file,
      save_inputs,
      load_inputs,
  };
}

}  // namespace kovril
