#pragma once
// Intensity/duration curves: the one curve held in memory, its reader and the
// intensity lookup by linear interpolation.

#include <array>
#include <string>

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

// The intensity (in/hr) at duration `t` (min), interpolated on the first
// interval whose upper duration is at least `t`; below the second duration
// the first interval is extended. A duration beyond the last pair, or a
// curve of fewer than two pairs, has no interval: InvalidArgument (5). Equal
// neighbouring durations divide by zero (11).
float intensity_at(const IdCurve& curve, float t);

}  // namespace kovril
