#include "routing/basin_test_support.h"

#include <span>
#include <stdexcept>

namespace kovril::test::basin {
namespace {

int fill_points(std::span<float> keys, std::span<float> values, const Points& points) {
  if (points.size() >= keys.size()) throw std::out_of_range("more points than the table holds");
  std::size_t k = 1;
  for (const auto& [key, value] : points) {
    keys[k] = key;
    values[k] = value;
    ++k;
  }
  return static_cast<int>(points.size());
}

}  // namespace

Hydrograph hydrograph_of(const Points& points) {
  Hydrograph h;
  h.count = fill_points(h.time, h.flow, points);
  h.start_time = h.time[1];
  h.end_time = h.time[static_cast<std::size_t>(h.count)];
  h.end_flow = h.flow[static_cast<std::size_t>(h.count)];
  return h;
}

StageStorageCurve storage_curve_of(const Points& points) {
  StageStorageCurve curve;
  curve.count = fill_points(curve.stage, curve.storage, points);
  return curve;
}

StageDischargeCurve discharge_curve_of(const Points& points) {
  StageDischargeCurve curve;
  curve.count = fill_points(curve.stage, curve.discharge, points);
  return curve;
}

std::vector<float> step_clocks(float start, int steps) {
  const float dt = 0.01f;  // min, as the form stores it
  std::vector<float> clock{start};
  for (int s = 1; s <= steps; ++s) clock.push_back(static_cast<float>(double(clock.back()) + double(dt)));
  return clock;
}

}  // namespace kovril::test::basin
