// Any bytes as an intensity/duration curve file: the reader either loads a
// curve that fits its tables or raises a run-time error, and the lookup on
// whatever it loaded either answers or raises one. Anything else (a crash, a
// sanitizer report, a curve outside the tables) is a fault.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "drainage/id_curve.h"
#include "platform/doubles.h"
#include "platform/run_time_error.h"

namespace {

using namespace kovril;

// The file the reader opens by name, in the system's temporary folder.
class CurveFile {
 public:
  CurveFile(const std::uint8_t* data, std::size_t size) {
    const char* folder = std::getenv("TMPDIR");
    name_ = std::string(folder && *folder ? folder : "/tmp") + "/id_curve_fuzz_XXXXXX";
    const int fd = ::mkstemp(name_.data());
    if (fd < 0) std::abort();
    for (std::size_t done = 0; done < size;) {
      const ssize_t n = ::write(fd, data + done, size - done);
      if (n <= 0) std::abort();
      done += static_cast<std::size_t>(n);
    }
    ::close(fd);
  }
  ~CurveFile() { ::unlink(name_.c_str()); }
  CurveFile(const CurveFile&) = delete;
  CurveFile& operator=(const CurveFile&) = delete;
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

void check(bool holds) {
  if (!holds) std::abort();
}

// What a curve that was read must look like.
void check_fits(const IdCurve& curve) {
  check(curve.pair_count >= 0 && curve.pair_count <= max_curve_pairs);
  check(curve.durations[0] == 0);
  for (int i = 1; i <= curve.pair_count; ++i) {
    const float d = curve.durations[static_cast<std::size_t>(i)];
    check(d >= 0 && d <= max_curve_minutes);
  }
  for (int i = curve.pair_count + 1; i <= max_curve_pairs; ++i)
    check(curve.durations[static_cast<std::size_t>(i)] == 0);
  check(curve.last_duration == curve.durations[static_cast<std::size_t>(curve.pair_count)]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const CurveFile file(data, size);
  Console console;
  GraphicsScreen graphics;
  ScriptedKeyboard keyboard;
  RecordingSpeaker speaker;
  CountingDisplay display;
  RecordingPrinter printer;
  FixedClock clock{DateTime{2026, 12, 21, 14, 5, 9}};
  Platform platform{.console = console,
                    .graphics = graphics,
                    .keyboard = keyboard,
                    .speaker = speaker,
                    .display = display,
                    .printer = printer,
                    .clock = clock};
  Context ctx(platform);
  ctx.inputs.id_curve_file(1) = file.name();

  IdCurve curve;
  try {
    read_id_curve(ctx, curve, 1);
  } catch (const RunTimeError&) {
    check(ctx.shell.armed_trap == ErrorTrap::FileAccess);
    return 0;
  }
  check(ctx.shell.armed_trap == ErrorTrap::General);
  check_fits(curve);
  // The times of the worked example, the ends of the tables and the curve's own.
  for (float t : {-1.f, 0.f, 5.f, 9.83833f, 17.03833f, curve.durations[1], curve.last_duration, 500.f, 501.f}) {
    try {
      (void)intensity_at(curve, t);
    } catch (const RunTimeError&) {
    }
  }
  return 0;
}
