#pragma once
// The whole program on scripted keys in a working folder of its own, with the
// way to the detention basin form; and the lines of the routing table as the
// screen shows them.

#include <optional>
#include <string>

#include "app/program_fixture.h"
#include "routing/basin_test_support.h"
#include "routing/hydrograph_report.h"

namespace kovril::test::basin {

class BasinScreenTest : public ProgramInFolderTest {
 protected:
  // Past the disclaimer and down the menu to its fourth item; returns the
  // index of the form's first key.
  std::size_t open_basin_form() { return press({enter, down, down, down, enter}) + 5; }

  // Record k of the last run, numbered from 1 as the table counts its rows.
  RoutingRecord record(int k) const { return program.routing.results.records.at(static_cast<std::size_t>(k - 1)); }
  // A largest-value index as the number of its record from 1; 0 for none.
  static int number_of(std::optional<std::size_t> index) { return index ? static_cast<int>(*index) + 1 : 0; }
};

inline const std::string side(1, '\xB3');

// A line of the routing table window: the frame sides at columns 1 and 80.
inline std::string framed(const std::string& text) {
  std::string line = side + text;
  line.resize(79, ' ');
  return line + side;
}
inline std::string framed_record(const RoutingRecord& r) {
  return framed(std::string(9, ' ') + hydrograph_table_line(r));
}

}  // namespace kovril::test::basin
