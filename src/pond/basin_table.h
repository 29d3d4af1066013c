#pragma once
// The pond at each stage of its basin files: the water surface, the volume
// stored and each outlet's flow, from the bottom to the top.

#include <string>
#include <vector>

#include "pond/basin_stages.h"
#include "pond/pond_description.h"

namespace kovril {

struct BasinRow {
  Millifeet stage;
  double area;      // sq ft, the water surface
  double storage;   // cu ft, voids applied
  std::vector<OutletFlow> flows;  // each outlet's, in the description's order
  double discharge;  // cfs, the outlets' flows together
  int controlling;   // the outlet carrying most of it (the first of equals), -1 when none flows
};

struct BasinTable {
  Millifeet step;
  int stage_decimals;
  std::vector<BasinRow> rows;  // at most max_basin_points
};

// The decimals of each column as the files write it.
inline constexpr int area_decimals = 1;
inline constexpr int storage_decimals = 1;
inline constexpr int flow_decimals = 3;

// Throws FileError when the step gives more than 100 points, when a stage
// needs more digits than the files hold, or when the storage written does
// not rise from point to point (the routing looks the stage up by it).
BasinTable basin_table(const PondDescription& pond);

std::string stage_text(const BasinTable& table, const BasinRow& row);
std::string storage_text(const BasinRow& row);
std::string discharge_text(const BasinRow& row);

}  // namespace kovril
