#include "routing/basin_files.h"

#include <limits>

#include "project/numbers.h"
#include "project/text_input.h"

namespace kovril {

namespace {

// Reads the pairs of `name` into the two arrays; returns how many.
int read_points(const std::string& name, PointArray& first, PointArray& second) {
  TextInput file = TextInput::open(name);
  int k = 1;
  while (!file.at_end()) {
    if (k > max_basin_points) file.corrupted("more than 100 points");
    first[static_cast<std::size_t>(k)] = file.read_single();
    second[static_cast<std::size_t>(k)] = file.read_single();
    ++k;
  }
  // No lookup is defined on fewer than two points.
  if (k - 1 < 2)
    file.fail(ErrorCode::InputPastEnd, 0, k == 1 ? "no points" : "one point only: a table needs at least two");
  return k - 1;
}

}  // namespace

void read_hydrograph_file(const std::string& name, Hydrograph& h) {
  h.count = read_points(name, h.time, h.flow);
  h.start_time = h.time[1];
  h.end_time = h.time[static_cast<std::size_t>(h.count)];
  h.end_flow = h.flow[static_cast<std::size_t>(h.count)];
}

void read_stage_storage_file(const std::string& name, StageStorageCurve& curve) {
  curve.count = read_points(name, curve.stage, curve.storage);
}

void read_stage_discharge_file(const std::string& name, StageDischargeCurve& curve) {
  curve.count = read_points(name, curve.stage, curve.discharge);
}

float interpolate(const PointArray& keys, const PointArray& values, int count, float x) {
  return IntervalCursor(keys, values, count)(x);
}

IntervalCursor::IntervalCursor(const PointArray& keys, const PointArray& values, int count)
    : keys_(keys), values_(values), last_(count < 2 ? 0 : static_cast<std::size_t>(count)), sorted_(true) {
  // !(a <= b) also holds for a NaN key.
  for (std::size_t j = 3; j <= last_; ++j) sorted_ = sorted_ && keys[j - 1] <= keys[j];
  slopes_.fill(std::numeric_limits<float>::quiet_NaN());
}

std::size_t IntervalCursor::search_from_start(float x) const {
  std::size_t j = 2;
  while (j < last_ && keys_[j] < x) ++j;
  return j;
}

float IntervalCursor::interval_slope(std::size_t j) {
  const float slope = single(divide(double(values_[j]) - values_[j - 1], double(keys_[j]) - keys_[j - 1]));
  slopes_[j] = slope;
  return slope;
}

void IntervalCursor::raise_too_few_points() { raise(ErrorCode::InvalidArgument); }

float inflow_at_time(const Hydrograph& h, float time) { return interpolate(h.time, h.flow, h.count, time); }

float stage_for_volume(const StageStorageCurve& curve, float volume) {
  return interpolate(curve.storage, curve.stage, curve.count, volume);
}

float outflow_for_stage(const StageDischargeCurve& curve, float stage) {
  return interpolate(curve.stage, curve.discharge, curve.count, stage);
}

}  // namespace kovril
