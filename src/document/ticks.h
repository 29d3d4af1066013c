#pragma once
// The scale of an axis: a range that ends on round numbers and the ticks
// between, a round step apart, so that every tick reads as a short number.
// The one maker of axis scales, for the report's figures and the pond's
// rating curves.

#include <string>
#include <vector>

namespace kovril {

// The round steps of a scale, each times a power of ten: the figures' 1, 2
// and 5, and the rating curves' 1, 2, 2.5 and 5 (their stage axis chooses
// among more steps for the tallest frame).
enum class TickSteps { figure, rating };

// The smallest step of `steps` at or above `value` (> 0).
double step_at_least(double value, TickSteps steps);

struct AxisScale {
  double low = 0, high = 1;  // the axis ends, both ticks
  double step = 1;           // between two ticks
  int decimals = 0;          // what a tick's label shows after the point
  int intervals() const;
  std::vector<double> ticks() const;        // low, low + step, ..., high
  std::vector<std::string> labels() const;  // each tick with `decimals` places
};

// The scale from `low` to `high` (at least) with the finest step 1, 2 or 5
// times a power of ten (TickSteps::figure) that needs no more than
// `max_intervals` intervals. Both ends are rounded out
// to a tick: 0 to 18.3 is 0, 5, 10, 15, 20. An empty range (low == high)
// is widened upwards by |low|, or by 1 at 0; a reversed one is swapped.
AxisScale round_scale(double low, double high, int max_intervals = 8);

// The same with exactly `intervals` intervals from the rounded `low` up: a
// figure's second axis, whose ticks then fall on the gridlines of the first.
AxisScale round_scale_in(double low, double high, int intervals);

}  // namespace kovril
