#include "pond/basin_table.h"

#include <cfloat>
#include <charconv>
#include <cmath>

#include "project/numbers.h"
#include "routing/basin_files.h"

namespace kovril {

namespace {

Millifeet step_of(const PondDescription& pond, Millifeet bottom, Millifeet top) {
  const Millifeet fallback = default_step(bottom, top, max_basin_points);
  if (!pond.step) return fallback;
  const Millifeet step = *to_millifeet(*pond.step);
  const std::size_t points = grid_size(bottom, top, step);
  if (points > static_cast<std::size_t>(max_basin_points))
    throw FileError(pond.file, pond.line_of("step"), "step",
                    number_for_message(*pond.step) + " ft gives " + std::to_string(points) + " points from " +
                        number_for_message(to_feet(bottom)) + " to " + number_for_message(to_feet(top)) +
                        " ft; the basin files hold at most " + std::to_string(max_basin_points) + " (a step of " +
                        number_for_message(to_feet(fallback)) + " ft keeps within them)");
  return step;
}

BasinRow row_at(const PondDescription& pond, Millifeet stage) {
  const double ft = to_feet(stage);
  BasinRow row{stage, pond.storage.surface_area(ft), pond.storage.volume(ft), {}, 0, -1};
  double most = 0;
  for (std::size_t i = 0; i < pond.outlets.size(); ++i) {
    const OutletFlow flow = outlet_flow(pond.outlets[i].device, ft);
    row.flows.push_back(flow);
    // The outlets discharge side by side: the basin's outflow is their sum.
    row.discharge += flow.flow;
    if (flow.flow > most) {
      most = flow.flow;
      row.controlling = static_cast<int>(i);
    }
  }
  return row;
}

// What the basin reader holds for a text the files write.
float as_read(const std::string& text) { return single(text_value(text)); }

// A value the files write must be a number the basin readers take back: a
// single, whose range ends at FLT_MAX (3.4e38). Written with 7 significant
// digits at most, a value within it stays within it.
void check_range(const PondDescription& pond, const std::string& key, int line, const BasinRow& row,
                 const std::string& what, double value, const char* unit) {
  if (std::isfinite(value) && std::fabs(value) <= FLT_MAX) return;
  const std::string at = what + " at the stage " + number_for_message(to_feet(row.stage)) + " ft";
  if (!std::isfinite(value))
    throw FileError(pond.file, line, key, at + " is not a finite number: its formula overflows with these values");
  char largest[32];
  const auto end = std::to_chars(largest, largest + sizeof largest, FLT_MAX).ptr;
  throw FileError(pond.file, line, key,
                  at + ", " + number_for_message(value) + " " + unit +
                      ", is beyond the largest number the basin files hold, " + std::string(largest, end));
}

void check_row(const PondDescription& pond, const BasinRow& row) {
  const int line = pond.line_of("storage");
  check_range(pond, "storage", line, row, "the water surface", row.area, "sq ft");
  check_range(pond, "storage", line, row, "the storage", row.storage, "cu ft");
  for (std::size_t i = 0; i < row.flows.size(); ++i)
    check_range(pond, outlet_key(i, outlet_type(pond.outlets[i].device)), 0, row, "the flow", row.flows[i].flow,
                "cfs");
  check_range(pond, "outlet", pond.line_of("outlet"), row, "the outlets' flow together", row.discharge, "cfs");
}

}  // namespace

BasinTable basin_table(const PondDescription& pond) {
  // The description's reader has checked that these have three decimals at most.
  const Millifeet bottom = *to_millifeet(pond.storage.bottom());
  const Millifeet top = *to_millifeet(pond.storage.top());
  BasinTable table{step_of(pond, bottom, top), 1, {}};
  const std::vector<Millifeet> stages = stage_grid(bottom, top, table.step);
  table.stage_decimals = stage_decimals(stages);
  for (const Millifeet end : {bottom, top})
    if (significant_digits(kovril::stage_text(end, table.stage_decimals)) > max_single_digits)
      throw FileError(pond.file, pond.line_of("storage"), "storage",
                      "the stage " + kovril::stage_text(end, table.stage_decimals) + " ft needs more than " +
                          std::to_string(max_single_digits) + " digits, more than the basin files hold");
  for (const Millifeet stage : stages) {
    table.rows.push_back(row_at(pond, stage));
    check_row(pond, table.rows.back());
    if (table.rows.size() < 2) continue;
    const BasinRow& below = table.rows[table.rows.size() - 2];
    const BasinRow& row = table.rows.back();
    if (!(as_read(storage_text(row)) > as_read(storage_text(below))))
      throw FileError(pond.file, pond.line_of("storage"), "storage",
                      "the storage does not rise from the stage " + stage_text(table, below) + " ft to " +
                          stage_text(table, row) + " ft (" + storage_text(below) + " and " + storage_text(row) +
                          " cu ft); the stage/storage file needs storages that rise");
  }
  return table;
}

std::string stage_text(const BasinTable& table, const BasinRow& row) {
  return kovril::stage_text(row.stage, table.stage_decimals);
}
std::string storage_text(const BasinRow& row) { return fixed_text(row.storage, storage_decimals); }
std::string discharge_text(const BasinRow& row) { return fixed_text(row.discharge, flow_decimals); }

}  // namespace kovril
