#include "hydrology/runoff.h"

#include <stdexcept>

namespace kovril::hydrology {

double potential_retention(double curve_number) { return 1000.0 / curve_number - 10.0; }

double runoff_depth(double rainfall, double curve_number, double lambda) {
  const double s = potential_retention(curve_number);
  const double excess = rainfall - lambda * s;
  if (!(excess > 0)) return 0;
  return excess * excess / (excess + s);
}

double composite_curve_number(const std::vector<LandUse>& rows) {
  double area = 0, weighted = 0;
  for (const LandUse& row : rows) {
    area += row.area;
    weighted += row.area * row.curve_number;
  }
  if (!(area > 0)) throw std::invalid_argument("the land-use rows hold no area");
  return weighted / area;
}

}  // namespace kovril::hydrology
