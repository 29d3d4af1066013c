#pragma once
// What the benchmarks of the computations share: the program's context on
// the platform's test doubles, and a folder for the files a run reads and
// writes.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/doubles.h"
#include "ui/context.h"
#include "report/report_screen.h"

namespace kovril::bench {

// The program's context on the test doubles: the screens are drawn into a
// cell console nobody shows, and the clock stands still.
struct BenchContext {
  DoublePlatform doubles;
  Context ctx{doubles.platform};
};

// A folder of its own under /tmp that lives as long as the benchmark and is
// removed with what the run left in it.
class BenchFolder {
 public:
  explicit BenchFolder(const std::string& prefix) {
    // Under TMPDIR, as mkstemp's callers expect, so that a run can put the
    // files on a file system of its choosing (tmpfs: no disk in the times).
    const char* tmpdir = std::getenv("TMPDIR");
    std::string pattern = std::string(tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp") + "/" + prefix + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
  }
  ~BenchFolder() { std::filesystem::remove_all(folder_); }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  std::string path(const char* name) const { return folder_ + "/" + name; }

 private:
  std::string folder_;
};

}  // namespace kovril::bench
