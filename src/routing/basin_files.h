#pragma once
// The three tables of a routing run, read from the files the detention basin
// form names, and their lookups by linear interpolation.

#include <array>
#include <cstddef>
#include <limits>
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

// The value at `x` on the line through point j - 1 with `slope`, in double
// and rounded to single.
inline double on_line(PointSpan keys, PointSpan values, std::size_t j, float x, float slope) {
  return values[j - 1] + (double(x) - keys[j - 1]) * slope;
}
inline float on_interval(PointSpan keys, PointSpan values, std::size_t j, float x, float slope) {
  return single(on_line(keys, values, j, x, slope));
}

// The same lookup for a run of lookups on one table whose argument moves
// little between calls, as in the step loop. The cursor keeps the interval
// the last lookup ended in, with its slope; a lookup whose argument lies in
// that interval again (above its lower key, or anywhere below point 2 for the
// first interval; not above its upper key, or anywhere above the last point
// for the last) is the line through it at once. Any other lookup walks up or
// down from there, dividing each interval's slope out the first time a
// lookup lands in it. Where the keys read by the search (points 2 to
// `count`) never decrease, the walk ends in the interval the search from
// point 2 would find; where they do decrease, and for a NaN argument, the
// search starts from point 2 on every lookup that leaves the interval. A
// run of lookups therefore returns and raises exactly what `interpolate`
// does, on the same call. The table must not change while this is in use.
class IntervalCursor {
 public:
  IntervalCursor(PointSpan keys, PointSpan values, int count);

  float operator()(float x) {
    if (!in_interval(x)) enter(x);
    return single(on_line(x));
  }

  // The same lookup with neither check nor walk, for a step that checks its
  // values once at its end: for an argument in the interval of the last
  // lookup this returns what the lookup above returns, rounded to single
  // without the range check (infinity where that one raises Overflow); for
  // any other argument, NaN. It leaves the cursor as it was.
  float unchecked(float x) const {
    if (!in_interval(x)) [[unlikely]]
      return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(on_line(x));
  }

 private:
  bool in_interval(float x) const { return above_ < x && !(up_to_ < x); }
  // The line of the interval: the same terms as `on_line`, already in double.
  double on_line(float x) const { return value_ + (double(x) - key_) * slope_; }
  // Finds the interval of `x` and its slope, or raises.
  void enter(float x);
  std::size_t walk(float x);
  std::size_t search_from_start(float x) const;
  [[noreturn]] static void raise_too_few_points();

  PointSpan keys_;
  PointSpan values_;
  std::size_t last_;
  bool sorted_;
  std::size_t at_ = 2;          // where the last walk ended
  std::vector<float> slopes_;  // of the interval ending at each point; NaN until divided
  // The interval of the last lookup: the arguments above above_ and not
  // above up_to_, point j - 1 and the slope. No argument is above
  // +infinity: the first lookup enters.
  float above_ = std::numeric_limits<float>::infinity();
  float up_to_ = 0;
  double key_ = 0, value_ = 0, slope_ = 0;
};

float inflow_at_time(const Hydrograph& hydrograph, float time);           // cfs at min
float stage_for_volume(const StageStorageCurve& curve, float volume);     // ft at cu ft
float outflow_for_stage(const StageDischargeCurve& curve, float stage);   // cfs at ft

}  // namespace kovril
