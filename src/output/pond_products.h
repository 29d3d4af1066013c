#pragma once
// What `kovril-batch basin` makes of a pond, in memory: the two basin files
// as the basin readers read them (one "stage,value" point a line, CR LF),
// the table of the stages with each outlet's flow, and the summary.

#include <string>
#include <vector>

#include "pond/basin_table.h"

namespace kovril {

std::string stage_storage_text(const BasinTable& table);
std::string stage_discharge_text(const BasinTable& table);

// Columns: stage (ft), area (sq ft), storage (cu ft), each outlet's flow
// (cfs), the total (cfs), the outlet carrying most of it and how it flows
// there (weir or orifice); numbers as the basin files write them.
std::string basin_table_csv(const PondDescription& pond, const BasinTable& table);

// The volume and the outflow at the top, the stages and each outlet's
// invert or crest.
std::vector<std::string> basin_summary(const PondDescription& pond, const BasinTable& table);

// An outlet's invert or crest as the table shows its stages, with more
// decimals when it has them.
std::string level_text(const BasinTable& table, double level);

}  // namespace kovril
