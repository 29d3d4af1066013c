#include "ui/navigator.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"

namespace kovril {
namespace {

using namespace test;

struct Case {
  const char* name;
  int start_row, top, bottom;
  std::vector<Key> keys;
  int row;
  NavOutcome outcome;
};

TEST(NavigatorTest, MovesTheMarkerAndReturnsOnActionKeys) {
  const Case cases[] = {
      {"enter edits", 6, 6, 18, {enter}, 6, NavOutcome::Edit},
      {"plus edits", 6, 6, 18, {Key::character('+')}, 6, NavOutcome::Edit},
      {"space accepts", 6, 6, 18, {space}, 6, NavOutcome::Accept},
      {"esc exits", 6, 6, 18, {esc}, 6, NavOutcome::Exit},
      {"down twice", 6, 6, 18, {down, down, enter}, 8, NavOutcome::Edit},
      {"no wrap at top", 6, 6, 18, {up, up, enter}, 6, NavOutcome::Edit},
      {"no wrap at bottom", 17, 6, 18, {down, down, down, esc}, 18, NavOutcome::Exit},
      {"one beyond the last is clamped", 19, 6, 18, {enter}, 18, NavOutcome::Edit},
      {"one-row table", 10, 10, 10, {up, down, space}, 10, NavOutcome::Accept},
      {"other keys do nothing", 7, 6, 18,
       {left, right, home, Key::character('a'), Key::character('7'), Key::extended(keys::end), tab, enter},
       7, NavOutcome::Edit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform fake;
    for (Key k : c.keys) fake.keyboard.push(k);
    const NavResult nav = navigate_fields(fake.console, fake.keyboard, static_cast<std::int16_t>(c.start_row), 3,
                                          static_cast<std::int16_t>(c.top), static_cast<std::int16_t>(c.bottom), 15, 0);
    EXPECT_EQ(nav.row, c.row);
    EXPECT_EQ(nav.outcome, c.outcome);
    EXPECT_EQ(fake.keyboard.remaining(), 0u);
    for (int row = 1; row <= 25; ++row) {
      const Cell& cell = fake.console.at(row, 3);
      if (row == c.row) {
        EXPECT_EQ(cell, (Cell{0x10, 15, 0})) << dump(fake.console);
      } else {
        EXPECT_EQ(cell.ch, ' ') << "row " << row;
      }
    }
  }
}

}  // namespace
}  // namespace kovril
