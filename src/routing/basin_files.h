#pragma once
// The three tables of a routing run, read from the files the detention basin
// form names, and their lookups by linear interpolation.

#include <array>
#include <string>

#include "project/text_input.h"

namespace kovril {

inline constexpr int max_basin_points = 100;
using PointArray = std::array<float, max_basin_points + 1>;  // points from [1]

struct Hydrograph {
  PointArray time{};  // min
  PointArray flow{};  // cfs
  int count = 0;
  float start_time = 0;  // min, of point 1
  float end_time = 0;    // min, of the last point
  float end_flow = 0;    // cfs, of the last point
};

struct StageStorageCurve {
  PointArray stage{};    // ft
  PointArray storage{};  // cu ft
  int count = 0;
};

struct StageDischargeCurve {
  PointArray stage{};      // ft
  PointArray discharge{};  // cfs
  int count = 0;
};

// Each reader reads the file `name` into `table`, pairs of numbers from
// point 1. A file of fewer than two points or more than 100 is refused as
// corrupted; every failure is a FileError. Entries beyond the points read
// keep what an earlier read left there, and a failed read may leave some of
// its points behind.
void read_hydrograph_file(const std::string& name, Hydrograph& hydrograph);
void read_stage_storage_file(const std::string& name, StageStorageCurve& curve);
void read_stage_discharge_file(const std::string& name, StageDischargeCurve& curve);
// The same from a file already read (the fuzz target's bytes).
void parse_hydrograph_file(TextInput& file, Hydrograph& hydrograph);
void parse_stage_storage_file(TextInput& file, StageStorageCurve& curve);
void parse_stage_discharge_file(TextInput& file, StageDischargeCurve& curve);

// The value at `x` on the line through the first interval whose upper key is
// at least `x`: below the second key the first interval is extended, above
// the last key the last one. Equal neighbouring keys divide by zero (11).
float interpolate(const PointArray& keys, const PointArray& values, int count, float x);

float inflow_at_time(const Hydrograph& hydrograph, float time);           // cfs at min
float stage_for_volume(const StageStorageCurve& curve, float volume);     // ft at cu ft
float outflow_for_stage(const StageDischargeCurve& curve, float stage);   // cfs at ft

}  // namespace kovril
