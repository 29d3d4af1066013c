// Prints one report file through the program's own printing path and the
// system's print spooler, for the check against a real spooler
// (cups_print_test.sh). Usage: print_driver REPORT-FILE
// Exit status 0 when the spooler took the job; otherwise the run-time error
// and what the program showed in the work area go to standard error.

#include <cstdio>

#include "app/screens.h"
#include "platform/doubles.h"

int main(int argc, char** argv) {
  using namespace kovril;
  if (argc != 2) {
    std::fprintf(stderr, "usage: print_driver REPORT-FILE\n");
    return 2;
  }
  Console console;
  GraphicsScreen graphics;
  ScriptedKeyboard keyboard;
  RecordingSpeaker speaker;
  CountingDisplay display;
  SpoolerPrinter printer;
  SystemClock clock;
  Platform platform{console, graphics, keyboard, speaker, display, printer, clock};
  Program program(platform);
  program.ctx.inputs.report_file = argv[1];
  program.ctx.shell.report_written = 1;
  try {
    print_report_file(program);
  } catch (const RunTimeError& error) {
    std::fprintf(stderr, "print_driver: run-time error %d\n", error.number());
    for (int row = 3; row <= 19; ++row) std::fprintf(stderr, "%s\n", console.row_text(row).c_str());
    return 1;
  }
  return 0;
}
