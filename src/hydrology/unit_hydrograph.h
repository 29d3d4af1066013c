#pragma once
// The NRCS dimensionless curvilinear unit hydrograph and the runoff
// hydrograph of a design storm by convolution (NEH Part 630, chapter 16,
// 2007; TR-55, 2nd ed., 1986). Times in minutes unless named otherwise,
// flows in cfs, depths in inches, all in double.

#include <vector>

#include "hydrology/rainfall_distribution.h"

namespace kovril::hydrology {

inline constexpr double standard_peak_rate_factor = 484;
inline constexpr double min_peak_rate_factor = 100;
inline constexpr double max_peak_rate_factor = 600;
inline constexpr double square_feet_per_acre = 43560;
inline constexpr double acres_per_square_mile = 640;

// The time of one step a time of concentration allows: the largest round
// step (0.1, 0.2, 0.25, 0.5, 1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30 or 60 min)
// of at most 0.2 Tp = 0.133 Tc (NEH 630 ch. 16: the unit duration should
// not exceed 0.25 Tp, and 0.2 Tp is recommended), 2/15 Tc with Tp = 2/3 Tc.
// Tc of at least 0.75 min.
double default_step(double tc_minutes);
// The longest step ever allowed: 0.25 Tp, Tp = step / 2 + 0.6 Tc, that is
// 0.15 Tc / 0.875.
double longest_step(double tc_minutes);
// Whether `step` is within the recommended 2/15 Tc (a millionth spared for
// the rounding of a typed value).
bool step_within_recommended(double step, double tc_minutes);

// Tp = D / 2 + 0.6 Tc (NEH 630 ch. 16 eq. 16-4 and 16-5: the lag is 0.6 Tc).
double time_to_peak(double step, double tc_minutes);

// qp = PRF A Q / Tp, cfs for Q = 1 in (NEH 630 ch. 16 eq. 16-6): A in
// square miles, Tp in hours.
double unit_peak(double area_acres, double tp_minutes, double peak_rate_factor = standard_peak_rate_factor);

// q/qp at t/Tp on the 33-point table of NEH 630 ch. 16 table 16-1, straight
// lines between its points, 0 from t/Tp = 5. For a peak rate factor other
// than 484 the recession limb (t/Tp > 1) is stretched in time so that the
// curve holds the same volume as the standard one does at 484 times
// 484/PRF: the rising limb and the peak keep their shape, as the
// triangular unit hydrograph keeps its rise and lengthens its recession
// (NEH 630 ch. 16 eq. 16-2).
double dimensionless_flow(double t_over_tp, double peak_rate_factor = standard_peak_rate_factor);
// t/Tp where the curve of that factor ends.
double dimensionless_end(double peak_rate_factor = standard_peak_rate_factor);

// The unit hydrograph of 1 in of runoff at each step from 0 to its end,
// cfs: qp times the dimensionless flow at k step / Tp.
std::vector<double> unit_hydrograph(double step, double tp_minutes, double qp, double peak_rate_factor);

// q[n] = sum over j of r[j] u[n - j]: the runoff r[j] of step j, falling
// from j step to (j + 1) step, drives the unit hydrograph from j step on.
// The result has r.size() + u.size() - 1 flows, the first at time 0.
std::vector<double> convolve(const std::vector<double>& runoff, const std::vector<double>& unit);

struct DrainageArea {
  double area_acres = 0;
  double curve_number = 0;
  double lambda = 0.2;
  double tc_minutes = 0;
  double peak_rate_factor = standard_peak_rate_factor;
  double step = 0;  // min
};

struct StormHydrograph {
  double step = 0;                 // min: point n stands at n step
  std::vector<double> rainfall;    // in, cumulative at each point
  std::vector<double> runoff;      // in, cumulative at each point
  std::vector<double> flow;        // cfs
  double runoff_depth = 0;         // in, of the whole storm
  double peak_flow = 0;            // cfs, the first of equal largest
  double peak_time = 0;            // min
  double volume = 0;               // cu ft under the flows, trapezoids
  double runoff_volume = 0;        // cu ft, the runoff depth over the area
  double volume_difference() const { return volume - runoff_volume; }  // cu ft
};

// The storm of `depth` inches falling by `distribution` on the area: the
// cumulative rainfall at each step (the distribution's fractions on straight
// lines between its points), the cumulative runoff by the curve number, the
// runoff of each step and its convolution with the unit hydrograph.
StormHydrograph storm_hydrograph(const DrainageArea& area, const RainfallDistribution& distribution, double depth);

}  // namespace kovril::hydrology
