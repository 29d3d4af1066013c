#include "hydrology/idf_source.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "hydrology/rainfall_distribution.h"

namespace kovril::hydrology {

namespace {

constexpr double minutes_per_hour = 60;

bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// A column heading: "10" for 10 years, or "1/10" for an annual exceedance
// probability of 1 in 10.
std::optional<double> return_period_heading(std::string_view cell) {
  if (starts_with(cell, "1/")) cell.remove_prefix(2);
  const std::optional<double> years = cell_number(cell);
  if (!years || !(*years > 0)) return std::nullopt;
  return years;
}

double log_log(double x0, double y0, double x1, double y1, double x) {
  const double slope = std::log(y1 / y0) / std::log(x1 / x0);
  return y0 * std::pow(x / x0, slope);
}

// The largest relative deviation of the line from (t0, i0) to (t1, i1)
// from the source, sampled at every tenth of a minute, and where it is.
std::pair<double, double> line_deviation(const std::function<double(double)>& source, int t0, int t1) {
  const double i0 = source(t0), i1 = source(t1);
  double worst = 0, at = t0;
  for (int k = 1; k < (t1 - t0) * 10; ++k) {
    const double t = t0 + k / 10.0;
    const double line = i0 + (t - t0) / (t1 - t0) * (i1 - i0);
    const double exact = source(t);
    const double deviation = std::abs(line - exact) / exact;
    if (deviation > worst) worst = deviation, at = t;
  }
  return {worst, at};
}

}  // namespace

double IdfEquation::intensity(double minutes) const { return a / std::pow(minutes + b, c); }

bool Atlas14Table::has_return_period(double years) const {
  return std::find(return_periods.begin(), return_periods.end(), years) != return_periods.end();
}

double Atlas14Table::intensity_at(double years, double minutes) const {
  const auto column = std::find(return_periods.begin(), return_periods.end(), years);
  if (column == return_periods.end()) throw std::invalid_argument("no column of that return period");
  const auto c = static_cast<std::size_t>(column - return_periods.begin());
  const auto row_intensity = [&](std::size_t r) {
    return intensity ? values[r][c] : values[r][c] / (durations[r] / minutes_per_hour);
  };
  std::size_t r = 1;
  while (r + 1 < durations.size() && durations[r] < minutes) ++r;
  return log_log(durations[r - 1], row_intensity(r - 1), durations[r], row_intensity(r), minutes);
}

double duration_label_minutes(std::string_view label) {
  if (!label.empty() && label.back() == ':') label.remove_suffix(1);
  const std::size_t dash = label.find('-');
  if (dash == std::string_view::npos) return 0;
  const std::optional<double> count = cell_number(label.substr(0, dash));
  if (!count || !(*count > 0)) return 0;
  const std::string_view unit = label.substr(dash + 1);
  if (unit == "min") return *count;
  if (unit == "hr") return *count * 60;
  if (unit == "day") return *count * 1440;
  return 0;
}

Atlas14Table parse_atlas14_pfds(std::string_view text) {
  Atlas14Table table;
  bool kind_read = false, series_read = false, heading_read = false;
  const std::vector<std::string_view> lines = text_lines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int line = static_cast<int>(i) + 1;
    const std::string_view l = lines[i];
    if (starts_with(l, "Data type:")) {
      table.intensity = contains(l, "intensity");
      if (!table.intensity && !contains(l, "depth")) throw SourceError(line, "the data type is neither depth nor intensity");
      kind_read = true;
    } else if (starts_with(l, "Time series type:")) {
      table.annual_maximum = contains(l, "Annual maximum");
      if (!table.annual_maximum && !contains(l, "Partial duration"))
        throw SourceError(line, "the time series is neither partial duration nor annual maximum");
      series_read = true;
    } else if (starts_with(l, "by duration for")) {
      if (heading_read) break;  // the confidence limits follow: the estimates are read
      const std::vector<std::string> cells = csv_cells(l);
      for (std::size_t k = 1; k < cells.size(); ++k) {
        if (cells[k].empty()) continue;
        const std::optional<double> years = return_period_heading(cells[k]);
        if (!years) throw SourceError(line, "\"" + cells[k] + "\" is not a return period");
        table.return_periods.push_back(*years);
      }
      if (table.return_periods.empty()) throw SourceError(line, "no return periods");
      heading_read = true;
    } else if (heading_read) {
      const std::vector<std::string> cells = csv_cells(l);
      const double minutes = duration_label_minutes(cells.front());
      if (minutes == 0) {
        if (!table.durations.empty()) break;  // the table is done
        continue;
      }
      std::vector<double> row;
      for (std::size_t k = 1; k < cells.size() && row.size() < table.return_periods.size(); ++k) {
        const std::optional<double> value = cell_number(cells[k]);
        if (!value || !(*value > 0)) throw SourceError(line, "\"" + cells[k] + "\" is not a depth or intensity above 0");
        row.push_back(*value);
      }
      if (row.size() != table.return_periods.size())
        throw SourceError(line, "the row holds " + std::to_string(row.size()) + " values for " +
                                    std::to_string(table.return_periods.size()) + " return periods");
      if (!table.durations.empty() && !(minutes > table.durations.back()))
        throw SourceError(line, "the durations do not rise");
      table.durations.push_back(minutes);
      table.values.push_back(std::move(row));
    }
  }
  if (!kind_read) throw SourceError(0, "no line \"Data type: ...\": not a precipitation frequency file");
  if (!series_read) throw SourceError(0, "no line \"Time series type: ...\"");
  if (!heading_read) throw SourceError(0, "no row \"by duration for ...\" of return periods");
  if (table.durations.size() < 2) throw SourceError(0, "fewer than two durations");
  return table;
}

CurvePoints curve_points(const std::function<double(double)>& source, int first, int last, double tolerance) {
  std::vector<int> grid;
  for (int t = first; t <= last && t < 60; ++t) grid.push_back(t);
  for (int t = std::max(60, (first + 4) / 5 * 5); t <= last; t += 5) grid.push_back(t);
  if (grid.back() != last) grid.push_back(last);

  CurvePoints points;
  points.durations.push_back(grid.front());
  for (std::size_t k = 1; k < grid.size(); ++k) {
    const int t0 = points.durations.back(), t1 = grid[k];
    if (line_deviation(source, t0, t1).first > tolerance) {
      for (int t = t0 + 1; t < t1; ++t) points.durations.push_back(t);
    }
    points.durations.push_back(t1);
  }
  for (std::size_t k = 0; k < points.durations.size(); ++k) {
    points.intensities.push_back(source(points.durations[k]));
    if (k == 0) continue;
    const auto [deviation, at] = line_deviation(source, points.durations[k - 1], points.durations[k]);
    if (deviation > points.worst_deviation) points.worst_deviation = deviation, points.worst_at = at;
  }
  return points;
}

}  // namespace kovril::hydrology
