#include "drainage/id_curve.h"

#include <cmath>

#include "project/numbers.h"
#include "project/text_input.h"

namespace kovril {

namespace {

// A duration's whole minute: the nearest, halves to the even minute.
std::size_t minute_of(float duration) { return static_cast<std::size_t>(std::nearbyint(duration)); }

}  // namespace

IdCurve read_id_curve(const std::string& name) {
  TextInput file = TextInput::open(name);
  return parse_id_curve(file);
}

IdCurve CurvesRead::curve(const std::string& name) const {
  for (const auto& [kept_name, curve] : kept_)
    if (kept_name == name) return curve;
  return read_id_curve(name);
}

IdCurve parse_id_curve(TextInput& file) {
  IdCurve curve;
  curve.description = file.read_line();
  int i = 1;
  while (!file.at_end()) {
    if (i > max_curve_pairs) file.corrupted("more than 500 pairs");
    const int line = file.line_number();
    const float duration = file.read_single();
    if (!(duration >= 0 && duration <= max_curve_minutes))
      file.fail(ErrorCode::InputPastEnd, line, "duration " + number_text(duration) + " outside 0 to 500 minutes");
    curve.durations[static_cast<std::size_t>(i)] = duration;
    curve.intensity_by_minute[minute_of(duration)] = file.read_single();
    ++i;
  }
  curve.pair_count = i - 1;
  curve.last_duration = curve.durations[static_cast<std::size_t>(i - 1)];
  return curve;
}

float intensity_at(const IdCurve& curve, float t) {
  // The search starts at the second pair and never passes the last one read.
  int i = 2;
  while (i <= curve.pair_count && curve.durations[static_cast<std::size_t>(i)] < t) ++i;
  if (i > curve.pair_count) raise_error(ErrorCode::InvalidArgument);
  const float d0 = curve.durations[static_cast<std::size_t>(i - 1)];
  const float d1 = curve.durations[static_cast<std::size_t>(i)];
  const float y0 = curve.intensity_by_minute[minute_of(d0)];
  const float y1 = curve.intensity_by_minute[minute_of(d1)];
  const float slope = single(divide(double(y1) - y0, double(d1) - d0));
  return single(y0 + (double(t) - d0) * slope);
}

}  // namespace kovril
