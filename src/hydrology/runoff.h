#pragma once
// Runoff depth by the NRCS curve number method (TR-55, 2nd ed., 1986,
// chapter 2; NEH Part 630, chapters 9 and 10). Depths in inches.

#include <string>
#include <vector>

namespace kovril::hydrology {

inline constexpr double default_lambda = 0.2;  // Ia = 0.2 S (TR-55 eq. 2-2)

// S = 1000 / CN - 10, in (TR-55 eq. 2-4). CN from 30 to 100.
double potential_retention(double curve_number);

// Q = (P - Ia)^2 / (P - Ia + S) for P > Ia, else 0, with Ia = lambda S
// (TR-55 eq. 2-1 and 2-3 with the initial abstraction ratio left open;
// NEH 630 ch. 10 eq. 10-9). P of 0 or more.
double runoff_depth(double rainfall, double curve_number, double lambda = default_lambda);

// One row of the land-use table of an area.
struct LandUse {
  std::string description;
  double area = 0;  // any unit, the same for every row (acres in the description)
  double curve_number = 0;
};

// The area-weighted curve number of the rows (TR-55 worksheet 2). Throws
// std::invalid_argument for no rows or no area.
double composite_curve_number(const std::vector<LandUse>& rows);

// The limits a description is checked against.
inline constexpr double min_curve_number = 30;
inline constexpr double max_curve_number = 100;
inline constexpr double max_lambda = 0.3;

}  // namespace kovril::hydrology
