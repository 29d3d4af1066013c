#include "document/ticks.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "project/figures.h"

namespace kovril {

namespace {

// A quotient a rounding error away from a whole number counts as that
// number, so that 0.3 / 0.1 is 3 intervals and not 4.
constexpr double slack = 1e-9;

struct Range {
  double low, high;
};

Range ordered(double low, double high) {
  if (high < low) std::swap(low, high);
  if (high == low) high = low + (low != 0 ? std::abs(low) : 1.0);
  return {low, high};
}

// The mantissas of each set of steps, finest first.
std::span<const double> mantissas(TickSteps steps) {
  static constexpr double figure[] = {1, 2, 5};
  static constexpr double rating[] = {1, 2, 2.5, 5};
  if (steps == TickSteps::rating) return rating;
  return figure;
}

long first_tick(double low, double step) { return static_cast<long>(std::floor(low / step + slack)); }
long last_tick(double high, double step) { return static_cast<long>(std::ceil(high / step - slack)); }

// The finest step 1, 2 or 5 times a power of ten that covers the range in
// no more than `max_intervals` intervals.
AxisScale scale_with_step(Range range, int max_intervals) {
  max_intervals = std::max(max_intervals, 1);
  int power = static_cast<int>(std::floor(std::log10((range.high - range.low) / max_intervals))) - 1;
  for (;; ++power)
    for (const double mantissa : mantissas(TickSteps::figure)) {
      const double step = mantissa * std::pow(10.0, power);
      const long first = first_tick(range.low, step);
      if (last_tick(range.high, step) - first <= max_intervals)
        return AxisScale{static_cast<double>(first) * step, static_cast<double>(last_tick(range.high, step)) * step, step,
                         std::max(0, -power)};
    }
}

}  // namespace

double step_at_least(double value, TickSteps steps) {
  const double decade = std::pow(10, std::floor(std::log10(value)));
  for (const double mantissa : mantissas(steps))
    if (mantissa * decade >= value * (1 - 1e-12)) return mantissa * decade;
  return 10 * decade;
}

int AxisScale::intervals() const { return static_cast<int>(std::lround((high - low) / step)); }

std::vector<double> AxisScale::ticks() const {
  std::vector<double> ticks;
  const long first = first_tick(low, step);
  for (int k = 0; k <= intervals(); ++k) ticks.push_back(static_cast<double>(first + k) * step);
  return ticks;
}

std::vector<std::string> AxisScale::labels() const {
  std::vector<std::string> labels;
  for (const double tick : ticks()) labels.push_back(fixed(std::abs(tick) < step * slack ? 0.0 : tick, decimals));
  return labels;
}

AxisScale round_scale(double low, double high, int max_intervals) {
  return scale_with_step(ordered(low, high), max_intervals);
}

AxisScale round_scale_in(double low, double high, int intervals) {
  AxisScale scale = scale_with_step(ordered(low, high), intervals);
  scale.high = scale.low + intervals * scale.step;
  return scale;
}

}  // namespace kovril
