#pragma once

#include <gtest/gtest.h>

#include "app/program.h"
#include "support/fake_platform.h"

namespace kovril::test {

class ProgramTest : public ::testing::Test {
 protected:
  FakePlatform fake;
  Program program{fake.platform};
  Context& ctx = program.ctx;
  Console& console = fake.console;

  // Runs the whole program on the scripted keys; a script that ends before
  // the user leaves the program ends the run here.
  void run() {
    try {
      run_program(program);
    } catch (const KeysExhausted&) {
    }
  }
  const Console& screen_before_key(std::size_t i) const { return fake.keyboard.screens.at(i); }
  const Console& last_wait() const { return fake.keyboard.screens.back(); }
};

// The highlighted main-menu item on a screen, 0 when none is.
int highlighted_item(const Console& screen);

}  // namespace kovril::test
