// Any bytes as an intensity/duration curve file: the reader either loads a
// curve that fits its tables or raises an error that names the file and
// says why, and the lookup on
// whatever it loaded either answers or raises one. Anything else (a crash, a
// sanitizer report, a curve outside the tables) is a fault.

#include <cstdint>

#include "drainage/id_curve.h"
#include "fuzz_support.h"
#include "platform/run_time_error.h"

namespace {

using namespace kovril;
using fuzz::expect;

// What a curve that was read must look like.
void check_fits(const IdCurve& curve) {
  expect(curve.pair_count >= 0 && curve.pair_count <= max_curve_pairs);
  expect(curve.durations[0] == 0);
  for (int i = 1; i <= curve.pair_count; ++i) {
    const float d = curve.durations[static_cast<std::size_t>(i)];
    expect(d >= 0 && d <= max_curve_minutes);
  }
  for (int i = curve.pair_count + 1; i <= max_curve_pairs; ++i)
    expect(curve.durations[static_cast<std::size_t>(i)] == 0);
  expect(curve.last_duration == curve.durations[static_cast<std::size_t>(curve.pair_count)]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name = "CURVE.IDF";
  TextInput file = fuzz::file_of(data, size, name);
  IdCurve curve;
  try {
    curve = parse_id_curve(file);
  } catch (const FileError& error) {
    expect(error.file() == name && !error.reason().empty());
    expect(error.code() == ErrorCode::InputPastEnd || error.code() == ErrorCode::Overflow);
    return 0;
  }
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
