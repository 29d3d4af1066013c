#include "routing/basin_files.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "project/numbers.h"
#include "project/text_input.h"

namespace kovril {

namespace {

// Reads the pairs of `file` into the two arrays; returns how many.
int read_points(TextInput& file, std::span<float> first, std::span<float> second) {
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

// The first point from 2 on whose key is at least `x`, or the last.
std::size_t search_from_point_2(PointSpan keys, std::size_t last, float x) {
  std::size_t j = 2;
  while (j < last && keys[j] < x) ++j;
  return j;
}

// The slope of the interval ending at point j; equal keys divide by zero.
float slope_of(PointSpan keys, PointSpan values, std::size_t j) {
  return single(divide(double(values[j]) - values[j - 1], double(keys[j]) - keys[j - 1]));
}

template <typename Table>
void read_named(const std::string& name, Table& table, void (*read)(TextInput&, Table&)) {
  TextInput file = TextInput::open(name);
  read(file, table);
}

}  // namespace

void parse_hydrograph_file(TextInput& file, Hydrograph& h) {
  h.count = read_points(file, h.time, h.flow);
  h.start_time = h.time[1];
  h.end_time = h.time[static_cast<std::size_t>(h.count)];
  h.end_flow = h.flow[static_cast<std::size_t>(h.count)];
}

Hydrograph hydrograph_of_points(std::span<const float> times, std::span<const float> flows) {
  if (times.size() != flows.size()) throw std::invalid_argument("a hydrograph's times and flows differ in number");
  if (times.size() < 2) throw std::invalid_argument("a hydrograph needs at least two points");
  Hydrograph h;
  h.time.assign(1, 0.0f);
  h.flow.assign(1, 0.0f);
  h.time.insert(h.time.end(), times.begin(), times.end());
  h.flow.insert(h.flow.end(), flows.begin(), flows.end());
  // The 101 entries of a file's hydrograph at least, so that a file read
  // into it later finds its room.
  h.time.resize(std::max<std::size_t>(h.time.size(), max_basin_points + 1), 0.0f);
  h.flow.resize(h.time.size(), 0.0f);
  h.count = static_cast<int>(times.size());
  h.start_time = times.front();
  h.end_time = times.back();
  h.end_flow = flows.back();
  return h;
}

void parse_stage_storage_file(TextInput& file, StageStorageCurve& curve) {
  curve.count = read_points(file, curve.stage, curve.storage);
}

void parse_stage_discharge_file(TextInput& file, StageDischargeCurve& curve) {
  curve.count = read_points(file, curve.stage, curve.discharge);
}

void read_hydrograph_file(const std::string& name, Hydrograph& h) { read_named(name, h, parse_hydrograph_file); }

void read_stage_storage_file(const std::string& name, StageStorageCurve& curve) {
  read_named(name, curve, parse_stage_storage_file);
}

void read_stage_discharge_file(const std::string& name, StageDischargeCurve& curve) {
  read_named(name, curve, parse_stage_discharge_file);
}

float interpolate(PointSpan keys, PointSpan values, int count, float x) {
  if (count < 2) raise_error(ErrorCode::InvalidArgument);
  const std::size_t j = search_from_point_2(keys, static_cast<std::size_t>(count), x);
  return on_interval(keys, values, j, x, slope_of(keys, values, j));
}

IntervalCursor::IntervalCursor(PointSpan keys, PointSpan values, int count)
    : keys_(keys),
      values_(values),
      last_(count < 2 ? 0 : static_cast<std::size_t>(count)),
      sorted_(true),
      slopes_(keys.size(), std::numeric_limits<float>::quiet_NaN()) {
  // !(a <= b) also holds for a NaN key.
  for (std::size_t j = 3; j <= last_; ++j) sorted_ = sorted_ && keys[j - 1] <= keys[j];
}

std::size_t IntervalCursor::search_from_start(float x) const { return search_from_point_2(keys_, last_, x); }

std::size_t IntervalCursor::walk(float x) {
  std::size_t j = at_;
  if (keys_[j] < x) {
    while (j < last_ && keys_[j] < x) ++j;
  } else if (x == x) {
    while (j > 2 && !(keys_[j - 1] < x)) --j;
  } else {
    // NaN is below no key: the search from point 2 stops at once. The next
    // walk still starts where the last number's walk ended.
    return 2;
  }
  at_ = j;
  return j;
}

void IntervalCursor::enter(float x) {
  if (last_ < 2) raise_too_few_points();
  const std::size_t j = sorted_ ? walk(x) : search_from_start(x);
  if (slopes_[j] != slopes_[j]) slopes_[j] = slope_of(keys_, values_, j);  // NaN: not divided yet
  key_ = keys_[j - 1];
  value_ = values_[j - 1];
  slope_ = slopes_[j];
  // The search from point 2 ends at j for the arguments above every key it
  // passes (points 2 to j - 1; in order, the last of them is the largest)
  // and not above key j, the last point's for any argument above them.
  constexpr float infinity = std::numeric_limits<float>::infinity();
  above_ = -infinity;
  if (j > 2)
    above_ = sorted_ ? keys_[j - 1] : *std::max_element(&keys_[2], &keys_[j - 1] + 1);
  up_to_ = j == last_ ? infinity : keys_[j];
}

void IntervalCursor::raise_too_few_points() { raise_error(ErrorCode::InvalidArgument); }

float inflow_at_time(const Hydrograph& h, float time) { return interpolate(h.time, h.flow, h.count, time); }

float stage_for_volume(const StageStorageCurve& curve, float volume) {
  return interpolate(curve.storage, curve.stage, curve.count, volume);
}

float outflow_for_stage(const StageDischargeCurve& curve, float stage) {
  return interpolate(curve.stage, curve.discharge, curve.count, stage);
}

}  // namespace kovril
