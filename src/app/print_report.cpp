// The Print item of the main menu: the report output file to the printer.

#include <algorithm>

#include "app/screens.h"
#include "platform/files.h"
#include "report/report_file.h"
#include "ui/frame.h"

namespace kovril {

namespace {

// What the spooler wrote to its error channel, in the work area above the
// error box, so that the frame and title bar stay whole.
void show_error_output(Console& console, const std::string& output) {
  console.color(colour::light_grey, colour::black);
  int row = 3;
  std::size_t start = 0;
  while (start < output.size() && row <= 19) {
    const std::size_t end = std::min(output.find('\n', start), output.size());
    std::string line = output.substr(start, end - start);
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    console.locate(row++, 2);
    console.print(line.substr(0, 78));
    start = end + 1;
  }
}

}  // namespace

void print_report_file(Program& program) {
  Context& ctx = program.ctx;
  Console& console = ctx.console();
  // A failed file operation before leaves the file trap armed; what goes
  // wrong here is the printer's, reported by the general trap.
  ctx.arm(ErrorTrap::General);
  ctx.shell.screen_id = ScreenId::Printing;
  write_at(console, 25, 1, std::string(80, ' '), colour::black, colour::brown);
  write_at(console, 25, 1, "  Printing ", colour::black, colour::brown);
  write_at(console, 25, 12, ctx.inputs.report_file, colour::white, colour::brown);
  console.color(colour::black, colour::brown);
  console.print(" -- Please wait...");
  console.reset_scroll_region();
  console.locate(1, 1);
  ctx.platform.display.present();

  const std::string name = report_file_name(ctx.inputs);
  // One more form feed ejects the last page.
  const std::string job = InputFile::open(name, InputFile::any_size).rest() + '\f';
  const PrintOutcome outcome = ctx.platform.printer.print(job, name);
  if (!outcome.succeeded) {
    show_error_output(console, outcome.error_output);
    raise_error(outcome.started ? ErrorCode::DeviceFault : ErrorCode::DeviceUnavailable);
  }
}

}  // namespace kovril
