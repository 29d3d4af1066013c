// How long the program takes from its start to its first frame (the
// disclaimer whole on the screen), on a terminal that answers the graphics
// probe at once and on one that never answers. A measuring tool, not a
// test: it prints the fastest, the median and the slowest of its runs.
//
//   build/tests/e2e/kovril_start_up_time [PROGRAM] [RUNS]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kovril_screens.h"
#include "terminal_session.h"

namespace {

using kovril::e2e::Launch;
using kovril::e2e::TerminalSession;

double milliseconds_to_first_frame(const std::string& program, Launch::Answer answer) {
  Launch launch = kovril::e2e::kovril();
  launch.argv = {program};
  launch.device_attributes_answer = answer;
  const auto start = std::chrono::steady_clock::now();
  TerminalSession terminal(launch);
  if (!terminal.wait_until([&] { return kovril::e2e::shows_disclaimer(terminal); })) return -1;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = argc > 1 ? argv[1] : KOVRIL_PROGRAM;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
  const struct {
    const char* terminal;
    Launch::Answer answer;
  } kinds[] = {{"answers the probe", Launch::Answer::AtOnce}, {"never answers", Launch::Answer::Never}};
  for (const auto& kind : kinds) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) times.push_back(milliseconds_to_first_frame(program, kind.answer));
    std::sort(times.begin(), times.end());
    if (times.front() < 0) {
      std::printf("%s: the disclaimer did not appear\n", kind.terminal);
      return 1;
    }
    std::printf("%-18s first frame after %.1f / %.1f / %.1f ms (fastest / median / slowest of %d)\n",
                kind.terminal, times.front(), times[times.size() / 2], times.back(), runs);
  }
  return 0;
}
