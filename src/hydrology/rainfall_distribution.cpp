#include "hydrology/rainfall_distribution.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kovril::hydrology {

namespace {

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& ch : out)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return out;
}

std::string number_text(double value) {
  char text[32];
  const auto r = std::to_chars(text, text + sizeof text, value);
  return std::string(text, r.ptr);
}

// Checks a table read from a file: at least two rows, hours rising from 0,
// fractions from 0 to 1 never falling. `lines` holds each row's line.
void check_table(const RainfallDistribution& d, const std::vector<int>& lines) {
  if (d.hours.size() < 2) throw SourceError(0, "a distribution needs at least two rows");
  if (d.hours.front() != 0) throw SourceError(lines.front(), "the first hour is " + number_text(d.hours.front()) + ", not 0");
  if (d.fractions.front() != 0)
    throw SourceError(lines.front(), "the fraction at the start is " + number_text(d.fractions.front()) + ", not 0");
  for (std::size_t i = 1; i < d.hours.size(); ++i) {
    if (!(d.hours[i] > d.hours[i - 1])) throw SourceError(lines[i], "the hours do not rise");
    if (d.fractions[i] < d.fractions[i - 1]) throw SourceError(lines[i], "the cumulative fraction falls");
  }
  // The tables are printed to a few decimals: 1 within a millionth is 1.
  if (std::abs(d.fractions.back() - 1) > 1e-6)
    throw SourceError(lines.back(), "the last cumulative fraction is " + number_text(d.fractions.back()) + ", not 1");
}

}  // namespace

SourceError::SourceError(int line, const std::string& reason)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + reason : reason), line_(line), reason_(reason) {}

double RainfallDistribution::fraction_at(double hour) const {
  if (!(hour > hours.front())) return 0;
  if (hour >= hours.back()) return 1;
  const auto upper_point = std::upper_bound(hours.begin(), hours.end(), hour);
  const std::size_t j = static_cast<std::size_t>(upper_point - hours.begin());
  const double h0 = hours[j - 1], h1 = hours[j];
  return fractions[j - 1] + (hour - h0) / (h1 - h0) * (fractions[j] - fractions[j - 1]);
}

std::vector<std::string_view> text_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::vector<std::string> csv_cells(std::string_view line) {
  std::vector<std::string> cells;
  for (;;) {
    const std::size_t comma = line.find(',');
    std::string_view cell = line.substr(0, comma);
    const std::size_t first = cell.find_first_not_of(" \t");
    cell = first == std::string_view::npos ? std::string_view{} : cell.substr(first, cell.find_last_not_of(" \t") - first + 1);
    cells.emplace_back(cell);
    if (comma == std::string_view::npos) return cells;
    line.remove_prefix(comma + 1);
  }
}

std::optional<double> cell_number(std::string_view cell) {
  double value = 0;
  if (!cell.empty() && cell.front() == '+') cell.remove_prefix(1);
  const auto r = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  if (r.ec != std::errc() || r.ptr != cell.data() + cell.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

RainfallDistribution parse_distribution_csv(std::string_view text, const std::string& name) {
  RainfallDistribution d;
  d.name = name;
  std::vector<int> lines;
  const std::vector<std::string_view> all = text_lines(text);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const int line = static_cast<int>(i) + 1;
    if (all[i].find_first_not_of(" \t") == std::string_view::npos) continue;
    const std::vector<std::string> cells = csv_cells(all[i]);
    const std::optional<double> hour = cells.size() == 2 ? cell_number(cells[0]) : std::nullopt;
    const std::optional<double> fraction = cells.size() == 2 ? cell_number(cells[1]) : std::nullopt;
    if (!hour || !fraction) {
      if (d.hours.empty() && lines.empty() && line == 1) continue;  // the header
      throw SourceError(line, "two numbers are expected: the hour and the cumulative fraction");
    }
    d.hours.push_back(*hour);
    d.fractions.push_back(*fraction);
    lines.push_back(line);
  }
  check_table(d, lines);
  return d;
}

RainfallDistribution parse_atlas14_temporal(std::string_view text, int quartile, int probability,
                                            const std::string& name) {
  static const char* const ordinals[] = {"FIRST", "SECOND", "THIRD", "FOURTH"};
  if (quartile < 1 || quartile > 4) throw SourceError(0, "the quartile is 1, 2, 3 or 4");
  const std::string wanted = std::string(ordinals[quartile - 1]) + "-QUARTILE";
  const std::string column_name = std::to_string(probability) + "%";
  const std::vector<std::string_view> all = text_lines(text);
  RainfallDistribution d;
  d.name = name;
  std::vector<int> lines;
  bool in_block = false;
  std::size_t column = 0;  // of the probability, once the block's header is read
  for (std::size_t i = 0; i < all.size(); ++i) {
    const int line = static_cast<int>(i) + 1;
    const std::string up = upper(all[i]);
    if (up.find("QUARTILE") != std::string::npos) {
      if (in_block) break;  // the next block
      in_block = up.find(wanted) != std::string::npos;
      continue;
    }
    if (!in_block) continue;
    const std::vector<std::string> cells = csv_cells(all[i]);
    if (column == 0) {
      if (upper(cells.front()).rfind("HOUR", 0) != 0) continue;
      const auto at = std::find(cells.begin(), cells.end(), column_name);
      if (at == cells.end()) throw SourceError(line, "no column " + column_name + " in the quartile's table");
      column = static_cast<std::size_t>(at - cells.begin());
      continue;
    }
    const std::optional<double> hour = cell_number(cells.front());
    if (!hour) {
      if (!d.hours.empty()) break;  // the block's rows are done
      continue;
    }
    const std::optional<double> percent = column < cells.size() ? cell_number(cells[column]) : std::nullopt;
    if (!percent) throw SourceError(line, "no number in the column " + column_name);
    d.hours.push_back(*hour);
    d.fractions.push_back(*percent / 100);
    lines.push_back(line);
  }
  if (column == 0)
    throw SourceError(0, std::string("no table of the ") + ordinals[quartile - 1] + "-QUARTILE cases with a row of hours");
  check_table(d, lines);
  return d;
}

}  // namespace kovril::hydrology
