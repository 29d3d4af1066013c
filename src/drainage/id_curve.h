#pragma once
// Intensity/duration curves: the one curve held in memory, its reader and the
// intensity lookup by linear interpolation.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "project/text_input.h"


namespace kovril {

inline constexpr int max_curve_pairs = 500;
inline constexpr int max_curve_minutes = 500;

struct IdCurve {
  std::string description;                           // the file's first line
  std::array<float, max_curve_pairs + 1> durations{};  // min, pairs from [1]
  std::array<float, max_curve_minutes + 1> intensity_by_minute{};  // in/hr
  float last_duration = 0;                           // min, 0 without pairs
  int pair_count = 0;
};

// Reads the curve file `name`: its description line, then duration and
// intensity pairs. A file with more than 500 pairs or a duration outside 0 to
// 500 minutes is refused as corrupted; every failure is a FileError.
IdCurve read_id_curve(const std::string& name);
// The same from a file already read (the fuzz target's bytes).
IdCurve parse_id_curve(TextInput& file);

// Curve files read already, by the name they were read under: the steps of
// one run that read the same file (its checks, the peak flows, the modified
// rational method) take what was read rather than read it again.
class CurvesRead {
 public:
  void keep(std::string name, IdCurve curve) { kept_.emplace_back(std::move(name), std::move(curve)); }
  // The curve kept under `name`, or the file read now (read_id_curve).
  IdCurve curve(const std::string& name) const;

 private:
  std::vector<std::pair<std::string, IdCurve>> kept_;
};

// The intensity (in/hr) at duration `t` (min), interpolated on the first
// interval whose upper duration is at least `t`; below the second duration
// the first interval is extended. A duration beyond the last pair, or a
// curve of fewer than two pairs, has no interval: InvalidArgument (5). Equal
// neighbouring durations divide by zero (11).
float intensity_at(const IdCurve& curve, float t);

}  // namespace kovril
