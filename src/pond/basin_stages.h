#pragma once
// The stages of the basin files, held as whole thousandths of a ft so that
// every stage is an exact decimal: 0.1 is written "0.1", never the binary
// neighbour of it. Values at the stages are written with a fixed number of
// decimals, no more significant digits than a single holds, so that the
// basin readers read back the number as written.

#include <optional>
#include <string>
#include <vector>

namespace kovril {

using Millifeet = long long;  // 0.001 ft

// The farthest stage from 0 the files take, ft: far beyond any elevation,
// and well inside what a long long and a double hold exactly.
inline constexpr double largest_stage = 1e9;

// `feet` in thousandths of a ft; none when it has more than three decimals
// or is beyond a range any pond has.
std::optional<Millifeet> to_millifeet(double feet);
double to_feet(Millifeet stage);

// The bottom, every multiple of `step` strictly between the bottom and the
// top, and the top (bottom < top, step > 0).
std::vector<Millifeet> stage_grid(Millifeet bottom, Millifeet top, Millifeet step);
// How many stages that grid holds, without making it.
std::size_t grid_size(Millifeet bottom, Millifeet top, Millifeet step);

// The smallest of 0.1, 0.25, 0.5, 1, 2, 5, 10, 20, 50... ft that gives at
// most `max_points` stages.
Millifeet default_step(Millifeet bottom, Millifeet top, int max_points);

// The decimals that show every one of `stages` exactly: 1 to 3.
int stage_decimals(const std::vector<Millifeet>& stages);
std::string stage_text(Millifeet stage, int decimals);

// `value` with `decimals` decimals, fewer when it would need more than 7
// significant digits (the most a single holds for every decimal of that
// many digits), and rounded to 7 significant digits beyond 9999999.
// "-0" is written "0".
std::string fixed_text(double value, int decimals);

// How many significant digits a text written by stage_text or fixed_text
// holds (its digits from the first that is not 0).
int significant_digits(const std::string& text);

inline constexpr int max_single_digits = 7;

}  // namespace kovril
