#include "hydrology/unit_hydrograph.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "hydrology/runoff.h"

namespace kovril::hydrology {

namespace {

constexpr double minutes_per_hour = 60;
constexpr double seconds_per_minute = 60;
constexpr double inches_per_foot = 12;

// NEH 630 ch. 16 table 16-1: t/Tp and q/qp of the dimensionless curvilinear
// unit hydrograph.
struct Ordinate {
  double t, q;
};
constexpr Ordinate dimensionless[] = {
    {0.0, 0.000}, {0.1, 0.030}, {0.2, 0.100}, {0.3, 0.190}, {0.4, 0.310}, {0.5, 0.470}, {0.6, 0.660},
    {0.7, 0.820}, {0.8, 0.930}, {0.9, 0.990}, {1.0, 1.000}, {1.1, 0.990}, {1.2, 0.930}, {1.3, 0.860},
    {1.4, 0.780}, {1.5, 0.680}, {1.6, 0.560}, {1.7, 0.460}, {1.8, 0.390}, {1.9, 0.330}, {2.0, 0.280},
    {2.2, 0.207}, {2.4, 0.147}, {2.6, 0.107}, {2.8, 0.077}, {3.0, 0.055}, {3.2, 0.040}, {3.4, 0.029},
    {3.6, 0.021}, {3.8, 0.015}, {4.0, 0.011}, {4.5, 0.005}, {5.0, 0.000}};
constexpr std::size_t peak_index = 10;  // t/Tp = 1

double table_flow(double x) {
  if (!(x > 0) || x >= std::rbegin(dimensionless)->t) return 0;
  const auto upper = std::upper_bound(std::begin(dimensionless), std::end(dimensionless), x,
                                      [](double v, const Ordinate& o) { return v < o.t; });
  const Ordinate& a = *(upper - 1);
  const Ordinate& b = *upper;
  return a.q + (x - a.t) / (b.t - a.t) * (b.q - a.q);
}

// The trapezoid areas of the table's limbs, in Tp qp.
double limb_area(std::size_t from, std::size_t to) {
  double area = 0;
  for (std::size_t i = from + 1; i <= to; ++i)
    area += (dimensionless[i].t - dimensionless[i - 1].t) * (dimensionless[i].q + dimensionless[i - 1].q) / 2;
  return area;
}

// How much longer the recession of `prf` is than the table's.
double recession_stretch(double prf) {
  if (prf == standard_peak_rate_factor) return 1;
  const double rising = limb_area(0, peak_index);
  const double falling = limb_area(peak_index, std::size(dimensionless) - 1);
  return ((rising + falling) * standard_peak_rate_factor / prf - rising) / falling;
}

constexpr double round_steps[] = {60, 30, 20, 15, 12, 10, 6, 5, 4, 3, 2, 1, 0.5, 0.25, 0.2, 0.1};

}  // namespace

double default_step(double tc_minutes) {
  for (const double step : round_steps)
    if (step_within_recommended(step, tc_minutes)) return step;
  return std::rbegin(round_steps)[0];
}

double longest_step(double tc_minutes) { return 0.15 * tc_minutes / 0.875; }

bool step_within_recommended(double step, double tc_minutes) {
  return step <= 2.0 / 15.0 * tc_minutes * (1 + 1e-6);
}

double time_to_peak(double step, double tc_minutes) { return step / 2 + 0.6 * tc_minutes; }

double unit_peak(double area_acres, double tp_minutes, double peak_rate_factor) {
  return peak_rate_factor * (area_acres / acres_per_square_mile) / (tp_minutes / minutes_per_hour);
}

double dimensionless_flow(double t_over_tp, double peak_rate_factor) {
  if (t_over_tp <= 1) return table_flow(t_over_tp);
  return table_flow(1 + (t_over_tp - 1) / recession_stretch(peak_rate_factor));
}

double dimensionless_end(double peak_rate_factor) {
  return 1 + (std::rbegin(dimensionless)->t - 1) * recession_stretch(peak_rate_factor);
}

std::vector<double> unit_hydrograph(double step, double tp_minutes, double qp, double peak_rate_factor) {
  const double end = dimensionless_end(peak_rate_factor) * tp_minutes;
  const auto steps = static_cast<std::size_t>(std::ceil(end / step));
  std::vector<double> u(steps + 1);
  for (std::size_t k = 0; k <= steps; ++k)
    u[k] = qp * dimensionless_flow(static_cast<double>(k) * step / tp_minutes, peak_rate_factor);
  return u;
}

std::vector<double> convolve(const std::vector<double>& runoff, const std::vector<double>& unit) {
  if (runoff.empty() || unit.empty()) return {};
  std::vector<double> q(runoff.size() + unit.size() - 1, 0.0);
  for (std::size_t j = 0; j < runoff.size(); ++j) {
    if (runoff[j] == 0) continue;
    for (std::size_t k = 0; k < unit.size(); ++k) q[j + k] += runoff[j] * unit[k];
  }
  return q;
}

StormHydrograph storm_hydrograph(const DrainageArea& area, const RainfallDistribution& distribution, double depth) {
  StormHydrograph h;
  h.step = area.step;
  const double storm_minutes = distribution.duration() * minutes_per_hour;
  const auto steps = static_cast<std::size_t>(std::ceil(storm_minutes / area.step * (1 - 1e-12)));
  std::vector<double> increments;
  double previous = 0;
  for (std::size_t n = 0; n <= steps; ++n) {
    const double hour = static_cast<double>(n) * area.step / minutes_per_hour;
    const double rain = depth * distribution.fraction_at(hour);
    const double runoff = runoff_depth(rain, area.curve_number, area.lambda);
    if (n > 0) increments.push_back(runoff - previous);
    previous = runoff;
    h.rainfall.push_back(rain);
    h.runoff.push_back(runoff);
  }
  const double tp = time_to_peak(area.step, area.tc_minutes);
  const double qp = unit_peak(area.area_acres, tp, area.peak_rate_factor);
  h.flow = convolve(increments, unit_hydrograph(area.step, tp, qp, area.peak_rate_factor));
  // The rainfall and runoff stay at their totals while the flow goes on.
  h.rainfall.resize(h.flow.size(), h.rainfall.back());
  h.runoff.resize(h.flow.size(), h.runoff.back());

  h.runoff_depth = h.runoff.back();
  for (std::size_t n = 0; n < h.flow.size(); ++n) {
    if (h.flow[n] > h.peak_flow) {
      h.peak_flow = h.flow[n];
      h.peak_time = static_cast<double>(n) * area.step;
    }
    if (n > 0) h.volume += (h.flow[n - 1] + h.flow[n]) / 2 * area.step * seconds_per_minute;
  }
  h.runoff_volume = h.runoff_depth / inches_per_foot * area.area_acres * square_feet_per_acre;
  return h;
}

}  // namespace kovril::hydrology
