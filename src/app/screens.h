#pragma once
// The screens the main menu starts.

#include "app/program.h"

namespace kovril {

void run_graph_menu(Program& program);
void print_report_file(Program& program);
void save_inputs(Program& program);
void load_inputs(Program& program);

}  // namespace kovril
