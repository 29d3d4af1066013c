// KOVRIL: stormwater detention basin design on an 80 x 25 text screen.

#include "app/program.h"
#include "platform/terminal/terminal.h"

int main() {
  using namespace kovril;
  Console console;
  Terminal terminal(console);
  SystemClock clock;
  Platform platform{console, terminal, terminal, clock};
  Program program(platform);
  run_program(program);
  terminal.leave(console);
  return 0;
}
