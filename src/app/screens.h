#pragma once
// The screens the main menu starts.

#include "app/program.h"

namespace kovril {

void print_report_file(Program& program);
// The prompt box of the save and load keys, with its label.
void prompt_input_file_name(Console& console);
void save_inputs(Program& program);
void load_inputs(Program& program);

}  // namespace kovril
