// Any bytes as a pond description (TOML) and, after the first NUL byte, as
// the contours CSV file it may name, through everything `kovril-batch basin`
// makes of them: the table of the stages, the two basin files, the table CSV,
// the summary and the rating curves. A description or a contours file may be
// refused only with a FileError that says why; whatever is accepted must give
// basin files without "nan" or "inf" that the basin readers take back point
// for point, with storages that rise. Anything else (an exception of another
// kind, a crash, a sanitizer report) is a fault.
#include <cmath>
#include <cstdint>
#include <string>

#include "pond/basin_table.h"
#include "pond/contour_csv.h"
#include "pond/pond_description.h"
#include "output/pond_products.h"
#include "document/rating_plot.h"
#include "fuzz_support.h"
#include "platform/graphics_screen.h"
#include "routing/basin_files.h"

namespace {

using kovril::fuzz::expect;

const std::string description_name = "POND.TOML";
const std::string contours_name = "CONTOURS.CSV";

bool has_number_fault(const std::string& text) {
  for (const char* bad : {"nan", "inf", "NAN", "INF"})
    if (text.find(bad) != std::string::npos) return true;
  return false;
}

// A basin file as written, read back by the routing's reader.
template <typename Curve>
Curve read_back(const std::string& text, void (*parse)(kovril::TextInput&, Curve&)) {
  expect(!has_number_fault(text));
  kovril::TextInput file(text, "BASIN.OUT");
  Curve curve;
  try {
    parse(file, curve);
  } catch (const kovril::RunTimeError&) {
    expect(false);
  }
  return curve;
}

void check_contours(const std::string& csv) {
  try {
    const std::vector<kovril::Contour> contours = kovril::parse_contour_csv(csv, contours_name);
    expect(contours.size() >= 2);
    for (std::size_t i = 0; i < contours.size(); ++i) {
      expect(std::isfinite(contours[i].stage) && std::isfinite(contours[i].area) && contours[i].area >= 0);
      if (i > 0) expect(contours[i].stage > contours[i - 1].stage);
    }
  } catch (const kovril::FileError& error) {
    expect(error.file() == contours_name && !error.reason().empty());
  }
}

void check_basin(const kovril::PondDescription& pond) {
  kovril::BasinTable table;
  try {
    table = kovril::basin_table(pond);
  } catch (const kovril::FileError& error) {
    expect(error.file() == description_name && !error.reason().empty());
    return;
  }
  expect(!table.rows.empty() && table.rows.size() <= kovril::max_basin_points);
  const auto storage = read_back(kovril::stage_storage_text(table), kovril::parse_stage_storage_file);
  const auto discharge = read_back(kovril::stage_discharge_text(table), kovril::parse_stage_discharge_file);
  const auto n = static_cast<int>(table.rows.size());
  expect(storage.count == n && discharge.count == n);
  for (std::size_t k = 2; k <= table.rows.size(); ++k) expect(storage.storage[k] > storage.storage[k - 1]);
  kovril::basin_table_csv(pond, table);
  for (const std::string& line : kovril::basin_summary(pond, table)) expect(!line.empty());
  kovril::GraphicsScreen screen;
  kovril::draw_rating_curves(screen, pond, table);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t split = bytes.find('\0');
  const std::string description = bytes.substr(0, split);
  const std::string csv = split == std::string::npos ? "" : bytes.substr(split + 1);
  check_contours(csv);
  kovril::PondDescription pond;
  try {
    pond = kovril::parse_pond_description(
        description, description_name, [](const std::string& name) { return name; },
        [&](const std::string& name) {
          if (name != contours_name) kovril::raise_error(kovril::ErrorCode::FileNotFound);
          return csv;
        });
  } catch (const kovril::FileError& error) {
    expect(!error.reason().empty());
    return 0;
  }
  check_basin(pond);
  return 0;
}
