#include "drainage/land_use.h"

#include "project/numbers.h"

namespace kovril {

float total_area(const AreaTable& table) {
  float total = 0;  // ac
  for (int k = 1; k <= table.row_count; ++k) total = single(total + text_value(table.row(k).area));
  return total;
}

AreaTotals compute_totals(const AreaTable& table) {
  const float total = total_area(table);
  float weighted = 0;  // ac
  for (int k = 1; k <= table.row_count; ++k)
    weighted = single(weighted + text_value(table.row(k).area) * text_value(table.row(k).c));
  return AreaTotals{total, single(divide(weighted, total))};
}

void store_totals(ProjectInputs& inputs, LandUse land_use, const AreaTotals& totals) {
  if (land_use == LandUse::Predevelopment) {
    inputs.pre_runoff_coefficient = number_text(totals.average_coefficient);
    inputs.drainage_area = number_text(totals.total_area);
  } else {
    inputs.post_runoff_coefficient = number_text(totals.average_coefficient);
  }
}

}  // namespace kovril
