// KOVRIL: stormwater detention basin design on an 80 x 25 text screen.

#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>

#include <unistd.h>

#include "app/program.h"
#include "platform/terminal/terminal.h"

namespace {

// The build gives the project's version, so that there is one place to change it.
constexpr const char* version_text = "kovril " KOVRIL_VERSION "\n";

constexpr const char* help_text =
    "usage: kovril [--help | --version]\n"
    "\n"
    "KOVRIL designs stormwater detention basins: runoff coefficients, times of\n"
    "concentration and rational-method peak flows, basin sizing by the modified\n"
    "rational method, routing of a hydrograph through the basin, plots and a\n"
    "printable report. It runs full-screen in a terminal of at least 80 x 25 and\n"
    "takes no other arguments; it reads and writes the files you name on its\n"
    "forms in the folder it is started in. For runs without the screen, see\n"
    "kovril-batch.\n";

// The answer to --help or --version, before anything touches the terminal:
// 0 once written, 1 when standard output would not take it.
int print(const char* text) {
  if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) {
    std::perror("kovril: standard output");
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kovril;
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) return print(help_text);
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) return print(version_text);
  if (argc != 1) {
    std::fputs("usage: kovril [--help | --version]\n", stderr);
    return 2;
  }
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
  SpoolerPrinter printer("lp", STDIN_FILENO);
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
