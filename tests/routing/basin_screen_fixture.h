#pragma once
// The whole program on scripted keys in a working folder of its own, with a
// count of the keys pushed, so that a test can name the screen before any key
// it pushes; and the lines of the routing table as the screen shows them.

#include <string>

#include "app/program_fixture.h"
#include "routing/basin_test_support.h"
#include "routing/hydrograph_report.h"

namespace kovril::test::basin {

class BasinScreenTest : public ProgramTest {
 protected:
  void SetUp() override { folder.enter(); }
  void TearDown() override { folder.leave(); }

  // Each returns the index of the first key it pushed.
  std::size_t press(std::initializer_list<Key> keys) {
    const std::size_t first = pushed_;
    for (Key k : keys) fake.keyboard.push(k);
    pushed_ += keys.size();
    return first;
  }
  std::size_t type(std::string_view text) {
    const std::size_t first = pushed_;
    fake.type(text);
    pushed_ += text.size();
    return first;
  }

  // Past the disclaimer and down the menu to its fourth item; returns the
  // index of the form's first key.
  std::size_t open_basin_form() { return press({enter, down, down, down, enter}) + 5; }

  RoutingRecord record(int k) const {
    const RoutingResults& r = program.routing.results;
    const auto i = static_cast<std::size_t>(k);
    return {r.time.at(i), r.inflow.at(i), r.stage.at(i), r.outflow.at(i), r.volume.at(i)};
  }

  WorkFolder folder;

 private:
  std::size_t pushed_ = 0;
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

inline bool same_row(const Console& a, const Console& b, int row) {
  for (int column = 1; column <= Console::columns; ++column)
    if (!(a.at(row, column) == b.at(row, column))) return false;
  return true;
}

}  // namespace kovril::test::basin
