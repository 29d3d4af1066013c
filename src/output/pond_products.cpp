#include "output/pond_products.h"

#include <algorithm>

#include "output/csv.h"

namespace kovril {

namespace {

std::string points_text(const BasinTable& table, std::string (*value)(const BasinRow&)) {
  std::string text;
  for (const BasinRow& row : table.rows) text += stage_text(table, row) + "," + value(row) + "\r\n";
  return text;
}

}  // namespace

std::string level_text(const BasinTable& table, double level) {
  const std::optional<Millifeet> stage = to_millifeet(level);
  if (!stage) return number_for_message(level);
  return stage_text(*stage, std::max(table.stage_decimals, stage_decimals({*stage})));
}

std::string stage_storage_text(const BasinTable& table) { return points_text(table, storage_text); }
std::string stage_discharge_text(const BasinTable& table) { return points_text(table, discharge_text); }

std::string basin_table_csv(const PondDescription& pond, const BasinTable& table) {
  std::vector<std::string> header{"stage (ft)", "area (sq ft)", "storage (cu ft)"};
  for (const Outlet& outlet : pond.outlets) header.push_back(outlet.name + " (cfs)");
  header.insert(header.end(), {"total (cfs)", "controlling outlet", "flowing as"});
  CsvTable csv(header);
  for (const BasinRow& row : table.rows) {
    std::vector<std::string> fields{stage_text(table, row), fixed_text(row.area, area_decimals), storage_text(row)};
    for (const OutletFlow& flow : row.flows) fields.push_back(fixed_text(flow.flow, flow_decimals));
    fields.push_back(discharge_text(row));
    const bool flowing = row.controlling >= 0;
    const auto chief = static_cast<std::size_t>(flowing ? row.controlling : 0);
    fields.push_back(flowing ? pond.outlets[chief].name : "");
    fields.push_back(flowing ? regime_name(row.flows[chief].regime) : "");
    csv.add_row(std::move(fields));
  }
  return csv.text();
}

std::vector<std::string> basin_summary(const PondDescription& pond, const BasinTable& table) {
  const BasinRow& bottom = table.rows.front();
  const BasinRow& top = table.rows.back();
  const char* method = pond.storage.trapezoid ? "trapezoid"
                       : pond.storage.method == StorageMethod::Conic ? "conic method"
                                                                     : "average end areas";
  std::vector<std::string> lines{
      pond.file + ": " + pond.name,
      "  stages " + stage_text(table, bottom) + " to " + stage_text(table, top) + " ft every " +
          kovril::stage_text(table.step, stage_decimals({table.step})) + " ft, " + std::to_string(table.rows.size()) +
          " points (" + method + ", voids " + fixed_text(pond.storage.voids, 2) + ")",
      "  volume at the top: " + storage_text(top) + " cu ft",
      "  outflow at the top: " + discharge_text(top) + " cfs",
  };
  for (std::size_t i = 0; i < pond.outlets.size(); ++i) {
    const Outlet& outlet = pond.outlets[i];
    const bool orifice = std::holds_alternative<Orifice>(outlet.device);
    const std::string type = outlet_type(outlet.device);
    const std::string named = outlet.name.starts_with(type) ? outlet.name : outlet.name + " (" + type + ")";
    lines.push_back("  " + named + ": " + (orifice ? "invert " : "crest ") +
                    level_text(table, outlet_level(outlet.device)) + " ft, " + fixed_text(top.flows[i].flow, flow_decimals) + " cfs at the top");
  }
  return lines;
}

}  // namespace kovril
