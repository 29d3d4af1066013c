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
class SpoolerPrinter final : public Printer {
 public:
  explicit SpoolerPrinter(std::string command = "lp") : command_(std::move(command)) {}
  PrintOutcome print(std::string_view bytes, const std::string& title) override;

 private:
  std::string command_;
};

}  // namespace kovril
