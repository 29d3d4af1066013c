#include "rational/rational_files.h"

namespace kovril::test {

IdCurve load_fixture_curve(std::string_view name) { return read_id_curve(fixture_path(name)); }

void set_example_inputs(ProjectInputs& in) {
  in.time_of_concentration = "12.5";
  in.max_release_rate = "7.1";
  in.drainage_area = "12.3";
  in.post_runoff_coefficient = ".85";
}

}  // namespace kovril::test
