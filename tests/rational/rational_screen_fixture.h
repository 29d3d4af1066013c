#pragma once
// The whole program on scripted keys, in a working folder of its own, with
// the way to the inflow hydrograph form and a count of the keys pushed, so a
// test can name the screen before any key it pushes.

#include "app/program_fixture.h"
#include "rational/rational_files.h"

namespace kovril::test {

class RationalScreenTest : public ProgramTest {
 protected:
  void SetUp() override { folder.enter(); }
  void TearDown() override { folder.leave(); }

  // Returns the index of the first of these keys.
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
  std::size_t next_key() const { return pushed_; }

  // Past the disclaimer and down the menu to its third item; returns the
  // index of the form's first key.
  std::size_t open_inflow_form() { return press({enter, down, down, enter}) + 4; }

  WorkFolder folder;

 private:
  std::size_t pushed_ = 0;
};

inline bool same_row(const Console& a, const Console& b, int row) {
  for (int column = 1; column <= Console::columns; ++column)
    if (!(a.at(row, column) == b.at(row, column))) return false;
  return true;
}

}  // namespace kovril::test
