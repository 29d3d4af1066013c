#include "pond/pond_storage.h"

#include <cmath>
#include <cstddef>

namespace kovril {

namespace {

// The volume between two horizontal sections `depth` apart, of areas a1 and
// a2 (FHWA HEC-22, 3rd ed., 2009, §8.4, stage-storage relationship):
//   average end area  V = d (A1 + A2) / 2
//   conic (frustum)   V = d (A1 + A2 + sqrt(A1 A2)) / 3
double slice_volume(StorageMethod method, double depth, double a1, double a2) {
  if (method == StorageMethod::AverageEndArea) return depth * (a1 + a2) / 2;
  return depth * (a1 + a2 + std::sqrt(a1 * a2)) / 3;
}

// The index of the contour at or just below `stage` (the last but one at the
// top), so that [i, i + 1] is the interval holding it.
std::size_t interval_of(const std::vector<Contour>& contours, double stage) {
  std::size_t i = 0;
  while (i + 2 < contours.size() && contours[i + 1].stage <= stage) ++i;
  return i;
}

double interpolated_area(const Contour& low, const Contour& high, double stage) {
  return low.area + (high.area - low.area) * (stage - low.stage) / (high.stage - low.stage);
}

}  // namespace

double PondStorage::bottom() const { return trapezoid ? trapezoid->bottom : contours.front().stage; }

double PondStorage::top() const {
  return trapezoid ? trapezoid->bottom + trapezoid->depth : contours.back().stage;
}

double PondStorage::surface_area(double stage) const {
  if (trapezoid) {
    // The bottom grows by Z on each side per ft of depth.
    const Trapezoid& t = *trapezoid;
    const double d = stage - t.bottom;
    return (t.length + 2 * t.side_slope * d) * (t.width + 2 * t.side_slope * d);
  }
  const std::size_t i = interval_of(contours, stage);
  return interpolated_area(contours[i], contours[i + 1], stage);
}

double PondStorage::volume(double stage) const {
  if (trapezoid) {
    // Trapezoidal basin of bottom L x W and side slope Z, D deep (FHWA
    // HEC-22, 3rd ed., 2009, §8.4): V = L W D + (L + W) Z D^2 + 4/3 Z^2 D^3.
    const Trapezoid& t = *trapezoid;
    const double d = stage - t.bottom;
    const double z = t.side_slope;
    return voids * (t.length * t.width * d + (t.length + t.width) * z * d * d + 4.0 / 3.0 * z * z * d * d * d);
  }
  // Whole intervals below the stage, then the part of its own interval up
  // to it, the area there interpolated linearly between the contours.
  const std::size_t k = interval_of(contours, stage);
  double total = 0;
  for (std::size_t i = 0; i < k; ++i)
    total += slice_volume(method, contours[i + 1].stage - contours[i].stage, contours[i].area, contours[i + 1].area);
  const Contour& low = contours[k];
  total += slice_volume(method, stage - low.stage, low.area, interpolated_area(low, contours[k + 1], stage));
  return voids * total;
}

}  // namespace kovril
