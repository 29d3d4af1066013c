#pragma once
// What the modified rational tests share: the fixture curves read as the
// program reads them, and the inputs of the example most of them run.

#include <string_view>

#include "drainage/id_curve.h"
#include "support/work_folder.h"
#include "project/project_inputs.h"

namespace kovril::test {

// Reads the fixture through the program's own reader.
IdCurve load_fixture_curve(std::string_view name);

// Tc 12.5 min, 7.1 cfs, 12.3 ac, C .85, as the form stores them. On the
// 60-minute curve: 49 rows, the largest volume 77730.84 cu ft at 45 minutes
// with 33.32531 cfs.
void set_example_inputs(ProjectInputs& in);

}  // namespace kovril::test
