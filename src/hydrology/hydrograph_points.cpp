#include "hydrology/hydrograph_points.h"

#include <cmath>
#include <queue>

namespace kovril::hydrology {

namespace {

constexpr double seconds_per_minute = 60;

double triangle_area(const HydrographPoint& a, const HydrographPoint& b, const HydrographPoint& c) {
  return std::abs((b.time - a.time) * (c.flow - a.flow) - (c.time - a.time) * (b.flow - a.flow)) / 2;
}

struct Candidate {
  double cost;
  std::size_t index;
  std::size_t version;  // the point's version when queued: an older one is stale
  bool operator>(const Candidate& other) const {
    return cost != other.cost ? cost > other.cost : index > other.index;
  }
};

}  // namespace

double hydrograph_volume(const std::vector<HydrographPoint>& points) {
  double volume = 0;
  for (std::size_t i = 1; i < points.size(); ++i)
    volume += (points[i].time - points[i - 1].time) * (points[i].flow + points[i - 1].flow) / 2;
  return volume * seconds_per_minute;
}

std::vector<HydrographPoint> fewest_points(const std::vector<HydrographPoint>& points, std::size_t limit) {
  const std::size_t n = points.size();
  if (n <= limit) return points;
  std::size_t peak = 0;
  for (std::size_t i = 1; i < n; ++i)
    if (points[i].flow > points[peak].flow) peak = i;

  // A list of the points left, each with its neighbours.
  std::vector<std::size_t> before(n), after(n), version(n, 0);
  std::vector<bool> kept(n, true);
  for (std::size_t i = 0; i < n; ++i) before[i] = i - 1, after[i] = i + 1;
  const auto removable = [&](std::size_t i) { return i != 0 && i != n - 1 && i != peak; };
  std::priority_queue<Candidate, std::vector<Candidate>, std::greater<>> queue;
  const auto push = [&](std::size_t i) {
    if (removable(i)) queue.push({triangle_area(points[before[i]], points[i], points[after[i]]), i, version[i]});
  };
  for (std::size_t i = 1; i + 1 < n; ++i) push(i);

  std::size_t left = n;
  while (left > limit && !queue.empty()) {
    const Candidate c = queue.top();
    queue.pop();
    if (!kept[c.index] || c.version != version[c.index]) continue;
    kept[c.index] = false;
    --left;
    const std::size_t a = before[c.index], b = after[c.index];
    after[a] = b;
    before[b] = a;
    ++version[a];
    ++version[b];
    push(a);
    push(b);
  }
  std::vector<HydrographPoint> result;
  for (std::size_t i = 0; i < n; ++i)
    if (kept[i]) result.push_back(points[i]);
  return result;
}

}  // namespace kovril::hydrology
