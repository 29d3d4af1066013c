#include "batch/pond/contour_csv.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "batch/pond/pond_description.h"

namespace kovril {

namespace {

struct CsvLine {
  int number;  // from 1
  std::vector<std::string> fields;
};

// The lines of the text cut into fields; blank lines left out. A quoted
// field may hold commas and doubled quotes, not line ends.
std::vector<CsvLine> csv_lines(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<CsvLine> lines;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    ++number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    CsvLine parsed{number, {""}};
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        parsed.fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = !quoted;
      } else if (c == ',' && !quoted) {
        parsed.fields.emplace_back();
      } else {
        parsed.fields.back() += c;
      }
    }
    lines.push_back(std::move(parsed));
  }
  return lines;
}

std::string trimmed(const std::string& field) {
  const std::size_t first = field.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return field.substr(first, field.find_last_not_of(" \t") - first + 1);
}

std::optional<double> number_in(const std::string& field) {
  const std::string text = trimmed(field);
  const char* begin = text.data();
  if (!text.empty() && text.front() == '+') ++begin;
  double value = 0;
  const auto r = std::from_chars(begin, text.data() + text.size(), value);
  if (text.empty() || r.ec != std::errc{} || r.ptr != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

struct Columns {
  std::size_t stage = 0, area = 1;
};

// The header's stage and area columns, the first two when it names neither.
Columns columns_of(const std::vector<std::string>& header) {
  std::optional<std::size_t> stage, area;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string name = lower(header[i]);
    if (!stage && (name.find("stage") != std::string::npos || name.find("elev") != std::string::npos)) stage = i;
    else if (!area && name.find("area") != std::string::npos) area = i;
  }
  if (stage && area) return {*stage, *area};
  return {};
}

}  // namespace

std::string contour_fault(const std::vector<Contour>& contours, std::size_t i) {
  const Contour& c = contours[i];
  if (c.area < 0) return "the area " + number_for_message(c.area) + " sq ft is below 0";
  if (i > 0 && !(c.stage > contours[i - 1].stage))
    return "the stage " + number_for_message(c.stage) + " ft does not rise above the stage before it, " +
           number_for_message(contours[i - 1].stage) + " ft";
  return "";
}

std::vector<Contour> parse_contour_csv(std::string_view text, const std::string& file) {
  const std::vector<CsvLine> lines = csv_lines(text);
  Columns columns;
  std::size_t first = 0;
  if (!lines.empty() && (lines[0].fields.size() < 2 || !number_in(lines[0].fields[0]) || !number_in(lines[0].fields[1]))) {
    columns = columns_of(lines[0].fields);
    first = 1;
  }
  std::vector<Contour> contours;
  for (std::size_t k = first; k < lines.size(); ++k) {
    const CsvLine& line = lines[k];
    const auto field = [&](std::size_t column, const char* what) {
      const std::optional<double> value =
          column < line.fields.size() ? number_in(line.fields[column]) : std::nullopt;
      if (!value)
        throw PondError(file, line.number, "",
                        std::string("the ") + what + " (column " + std::to_string(column + 1) + ") is not a number");
      return *value;
    };
    contours.push_back({field(columns.stage, "stage"), field(columns.area, "area")});
    if (const std::string fault = contour_fault(contours, contours.size() - 1); !fault.empty())
      throw PondError(file, line.number, "", fault);
  }
  if (contours.size() < 2)
    throw PondError(file, 0, "", "holds " + std::to_string(contours.size()) + " contours; a pond needs at least two");
  return contours;
}

}  // namespace kovril
