#include "pond/basin_stages.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace kovril {

namespace {

constexpr double per_foot = 1000;

// floor(a / b) for b > 0.
Millifeet floor_div(Millifeet a, Millifeet b) { return a / b - (a % b != 0 && a < 0 ? 1 : 0); }

std::string fixed(double value, int decimals) {
  char text[64];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  if (r.ec != std::errc{}) throw std::logic_error("fixed_text: buffer too small");
  std::string s(text, r.ptr);
  if (s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

}  // namespace

std::size_t grid_size(Millifeet bottom, Millifeet top, Millifeet step) {
  // The bottom, the multiples k step with bottom < k step < top, the top.
  const Millifeet between = floor_div(top - 1, step) - floor_div(bottom, step);
  return static_cast<std::size_t>(2 + between);
}

std::optional<Millifeet> to_millifeet(double feet) {
  if (!(std::fabs(feet) <= largest_stage)) return std::nullopt;
  const auto m = static_cast<Millifeet>(std::llround(feet * per_foot));
  // The double nearest to m / 1000 is `feet` only when `feet` was written
  // with at most three decimals.
  if (static_cast<double>(m) / per_foot != feet) return std::nullopt;
  return m;
}

double to_feet(Millifeet stage) { return static_cast<double>(stage) / per_foot; }

std::vector<Millifeet> stage_grid(Millifeet bottom, Millifeet top, Millifeet step) {
  std::vector<Millifeet> stages{bottom};
  stages.reserve(grid_size(bottom, top, step));
  for (Millifeet s = (floor_div(bottom, step) + 1) * step; s < top; s += step) stages.push_back(s);
  stages.push_back(top);
  return stages;
}

Millifeet default_step(Millifeet bottom, Millifeet top, int max_points) {
  constexpr Millifeet first[] = {100, 250, 500};
  for (const Millifeet step : first)
    if (grid_size(bottom, top, step) <= static_cast<std::size_t>(max_points)) return step;
  for (Millifeet decade = 1000;; decade *= 10)
    for (const Millifeet factor : {1, 2, 5})
      if (grid_size(bottom, top, decade * factor) <= static_cast<std::size_t>(max_points)) return decade * factor;
}

int stage_decimals(const std::vector<Millifeet>& stages) {
  int decimals = 1;
  for (const Millifeet s : stages) {
    if (s % 10 != 0) return 3;
    if (s % 100 != 0) decimals = 2;
  }
  return decimals;
}

std::string stage_text(Millifeet stage, int decimals) {
  const Millifeet whole = std::llabs(stage) / 1000;
  const Millifeet thousandths = std::llabs(stage) % 1000;
  std::string fraction = std::to_string(1000 + thousandths).substr(1, static_cast<std::size_t>(decimals));
  return (stage < 0 ? "-" : "") + std::to_string(whole) + "." + fraction;
}

std::string fixed_text(double value, int decimals) {
  for (int d = decimals; d >= 0; --d) {
    const std::string text = fixed(value, d);
    if (significant_digits(text) <= max_single_digits) return text;
  }
  // Beyond 9999999: 7 significant digits, the rest zeros.
  const double scale = std::pow(10.0, std::floor(std::log10(std::fabs(value))) + 1 - max_single_digits);
  return fixed(std::round(value / scale) * scale, 0);
}

int significant_digits(const std::string& text) {
  int digits = 0;
  bool started = false;
  for (const char c : text) {
    if (c < '0' || c > '9') continue;
    started = started || c != '0';
    if (started) ++digits;
  }
  return digits;
}

}  // namespace kovril
