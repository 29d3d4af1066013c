// KOVRIL: stormwater detention basin design on an 80 x 25 text screen.

#include <cstdio>
#include <exception>
#include <optional>

#include "app/program.h"
#include "platform/terminal/terminal.h"

int main() {
  using namespace kovril;
  Console console;
  GraphicsScreen graphics;
  std::optional<Terminal> terminal;
  try {
    terminal.emplace(console, graphics);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kovril: %s\n", error.what());
    return 1;
  }
  SystemClock clock;
  SpoolerPrinter printer;
  Platform platform{console, graphics, *terminal, *terminal, *terminal, printer, clock};
  Program program(platform);
  try {
    run_program(program);
  } catch (const std::exception& error) {
    // The terminal is given back before the last message is written.
    terminal.reset();
    std::fprintf(stderr, "kovril: %s\n", error.what());
    return 1;
  }
  terminal->leave(console);
  return 0;
}
