#pragma once
// The three tables of a routing run, read from the files the detention basin
// form names, and their lookups by linear interpolation.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "project/numbers.h"
#include "project/text_input.h"

namespace kovril {

inline constexpr int max_basin_points = 100;
using PointArray = std::array<float, max_basin_points + 1>;  // points from [1]
// A table's column as the lookups read it: a PointArray, or the longer
// columns of a hydrograph that comes from a computation, not a file.
using PointSpan = std::span<const float>;

// The hydrograph holds the 100 points of a file in 101 entries, as the
// other tables do, or as many as a computed hydrograph hands it.
struct Hydrograph {
  std::vector<float> time = std::vector<float>(max_basin_points + 1, 0.0f);  // min
  std::vector<float> flow = std::vector<float>(max_basin_points + 1, 0.0f);  // cfs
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

// A hydrograph of any number of points (two or more, times rising) from a
// computation, e.g. a 24-hour storm at a 1-minute step: points from [1], as
// a file's. The files keep their limit of 100 points. Throws
// std::invalid_argument for fewer than two points or columns of two lengths.
Hydrograph hydrograph_of_points(std::span<const float> times, std::span<const float> flows);

// The value at `x` on the line through the first interval whose upper key is
// at least `x`: below the second key the first interval is extended, above
// the last key the last one. Equal neighbouring keys divide by zero (11).
float interpolate(PointSpan keys, PointSpan values, int count, float x);

// The value at `x` on the line through point j - 1 with `slope`.
inline float on_interval(PointSpan keys, PointSpan values, std::size_t j, float x, float slope) {
  return single(values[j - 1] + (double(x) - keys[j - 1]) * slope);
}

// The same lookup for a run of lookups on one table whose argument moves
// little between calls, as in the step loop: the search resumes in the
// interval the last lookup ended in and walks up or down from there, and
// each interval's slope is divided out the first time a lookup lands in it.
// Where the keys read by the search (points 2 to `count`) never decrease,
// the walk ends in the interval the search from point 2 would find; where
// they do decrease, and for a NaN argument, the search starts from point 2.
// A run of lookups therefore returns and raises exactly what `interpolate`
// does, on the same call. The table must not change while this is in use.
class IntervalCursor {
 public:
  IntervalCursor(PointSpan keys, PointSpan values, int count);

  float operator()(float x) {
    if (last_ < 2) raise_too_few_points();
    const std::size_t j = sorted_ ? walk(x) : search_from_start(x);
    float slope = slopes_[j];
    if (slope != slope) slope = interval_slope(j);  // NaN: not divided yet
    return on_interval(keys_, values_, j, x, slope);
  }

 private:
  std::size_t walk(float x) {
    std::size_t j = at_;
    if (keys_[j] < x) {
      while (j < last_ && keys_[j] < x) ++j;
    } else if (x == x) {
      while (j > 2 && !(keys_[j - 1] < x)) --j;
    } else {
      j = 2;  // NaN is below no key: the search from point 2 stops at once
    }
    at_ = j;
    return j;
  }
  std::size_t search_from_start(float x) const;
  float interval_slope(std::size_t j);
  [[noreturn]] static void raise_too_few_points();

  PointSpan keys_;
  PointSpan values_;
  std::size_t last_;
  bool sorted_;
  std::size_t at_ = 2;  // where the last lookup ended
  std::vector<float> slopes_;  // of the interval ending at each point; NaN until divided
};

float inflow_at_time(const Hydrograph& hydrograph, float time);           // cfs at min
float stage_for_volume(const StageStorageCurve& curve, float volume);     // ft at cu ft
float outflow_for_stage(const StageDischargeCurve& curve, float stage);   // cfs at ft

}  // namespace kovril
