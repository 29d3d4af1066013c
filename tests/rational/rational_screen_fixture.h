#pragma once
// The whole program on scripted keys, in a working folder of its own, with
// the way to the inflow hydrograph form.

#include "app/program_fixture.h"
#include "rational/rational_files.h"

namespace kovril::test {

class RationalScreenTest : public ProgramInFolderTest {
 protected:
  // Past the disclaimer and down the menu to its third item; returns the
  // index of the form's first key.
  std::size_t open_inflow_form() { return press({enter, down, down, enter}) + 4; }
};

}  // namespace kovril::test
