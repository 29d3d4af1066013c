#include "pond/contour_csv.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "pond/pond_description.h"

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

// A header names its columns: no field of it is a number, and one at least
// holds a letter.
bool is_header(const std::vector<std::string>& fields) {
  bool words = false;
  for (const std::string& field : fields) {
    if (number_in(field)) return false;
    words = words || std::any_of(field.begin(), field.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
  }
  return words;
}

// The fields of a row up to its last that is not blank.
std::size_t used_fields(const std::vector<std::string>& fields) {
  std::size_t n = fields.size();
  while (n > 0 && trimmed(fields[n - 1]).empty()) --n;
  return n;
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
  // Without a header a row holds a stage and an area, nothing more: a third
  // field is most often an area written with a thousands separator (1,200).
  std::size_t width = 2;
  const auto numbers = [](const CsvLine& line) {
    return line.fields.size() >= 2 && number_in(line.fields[0]) && number_in(line.fields[1]);
  };
  if (!lines.empty() && !numbers(lines[0])) {
    if (!is_header(lines[0].fields))
      throw FileError(file, lines[0].number, "",
                      "the first row is neither a stage and an area nor a header naming the columns");
    columns = columns_of(lines[0].fields);
    width = std::max<std::size_t>(2, used_fields(lines[0].fields));
    first = 1;
  }
  std::vector<Contour> contours;
  for (std::size_t k = first; k < lines.size(); ++k) {
    const CsvLine& line = lines[k];
    if (const std::size_t used = used_fields(line.fields); used > width)
      throw FileError(file, line.number, "",
                      "the row holds " + std::to_string(used) + " fields, more than the " + std::to_string(width) +
                          (first == 0 ? " of a file without a header (a stage and an area)"
                                      : " columns of the header") +
                          ": a number written with a thousands separator (1,200) is read as two");
    const auto field = [&](std::size_t column, const char* what) {
      const std::optional<double> value =
          column < line.fields.size() ? number_in(line.fields[column]) : std::nullopt;
      if (!value)
        throw FileError(file, line.number, "",
                        std::string("the ") + what + " (column " + std::to_string(column + 1) + ") is not a number");
      return *value;
    };
    contours.push_back({field(columns.stage, "stage"), field(columns.area, "area")});
    if (const std::string fault = contour_fault(contours, contours.size() - 1); !fault.empty())
      throw FileError(file, line.number, "", fault);
  }
  if (contours.size() < 2)
    throw FileError(file, 0, "", "holds " + std::to_string(contours.size()) + " contours; a pond needs at least two");
  return contours;
}

}  // namespace kovril
