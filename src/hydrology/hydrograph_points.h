#pragma once
// A long hydrograph cut to the points a hydrograph file holds: the first,
// the last and the peak always kept, the others dropped one at a time, the
// point whose removal changes the hydrograph least first (the area of the
// triangle it makes with its neighbours: the volume its removal adds or
// takes away).

#include <cstddef>
#include <vector>

namespace kovril::hydrology {

struct HydrographPoint {
  double time = 0;  // min
  double flow = 0;  // cfs
};

// The volume under straight lines between the points, cu ft.
double hydrograph_volume(const std::vector<HydrographPoint>& points);

// At most `limit` (3 or more) of `points`, in their order; the peak is the
// first of equal largest flows.
std::vector<HydrographPoint> fewest_points(const std::vector<HydrographPoint>& points, std::size_t limit);

}  // namespace kovril::hydrology
