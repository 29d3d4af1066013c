#pragma once
// The printer: the system's print spooler, given one job.

#include <string>
#include <string_view>
#include <vector>

namespace kovril {

struct PrintOutcome {
  bool started = false;    // the spooler command could be run at all
  bool succeeded = false;  // it ended without an error
  std::string error_output;
};

class Printer {
 public:
  virtual ~Printer() = default;
  // Sends `bytes` unchanged as one job named `title`; waits for the spooler.
  virtual PrintOutcome print(std::string_view bytes, const std::string& title) = 0;
};

// Runs `lp` directly, without a shell, the job on its standard input: the
// destination is the spooler's own choice (LPDEST, PRINTER, the default).
// The command's standard output is discarded; its error output is kept.
//
// The spooler runs in a process group of its own, and the print is over when
// the spooler process has ended, whatever its children still hold open.
// While it runs, the keys typed on `keys` (the terminal's input; -1 for
// none) are read and dropped, and ESC among them cancels the print: the
// whole group is ended and the print has failed. A print whose end cannot
// be waited for has failed too.
class SpoolerPrinter final : public Printer {
 public:
  explicit SpoolerPrinter(std::string command = "lp", int keys = -1) : command_(std::move(command)), keys_(keys) {}
  PrintOutcome print(std::string_view bytes, const std::string& title) override;

 private:
  std::string command_;
  int keys_;
};

}  // namespace kovril
