// The routing run against the plain step loop it is built to match: every
// lookup a search from point 2 with its slope divided afresh, each record
// formatted by the report itself. A few hundred generated basins and
// hydrographs from a fixed seed, read from files as a user's would be, with
// tables out of order, equal neighbouring keys (division by zero on the step
// that lands between them) and outflows that overflow: both must hand on the
// same records and table lines, stop with the same error after the same
// records, and leave the same report file. The plain loop does the step
// arithmetic only; the results the run keeps are checked against the records
// it handed on, by the rules of the largest values stated over the whole run.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/doubles.h"
#include "platform/run_time_error.h"
#include "project/numbers.h"
#include "routing/hydrograph_report.h"
#include "routing/routing.h"
#include "support/work_folder.h"

namespace kovril::test {
namespace {

constexpr int basins = 300;

// --- the plain step loop -----------------------------------------------------

float plain_interpolate(PointSpan keys, PointSpan values, int count, float x) {
  if (count < 2) raise_error(ErrorCode::InvalidArgument);
  std::size_t j = 2;
  const auto last = static_cast<std::size_t>(count);
  while (j < last && keys[j] < x) ++j;
  const float slope = single(divide(double(values[j]) - values[j - 1], double(keys[j]) - keys[j - 1]));
  return single(values[j - 1] + (double(x) - keys[j - 1]) * slope);
}

bool plain_whole_minute_step(float t) { return std::floor(double(t)) == std::floor(100 * double(t)) / 100; }

// The largest `value` so far and its clock, the first of equal ones.
void keep_peak(StepPeak& peak, float value, float t) {
  if (value > peak.value) peak = StepPeak{value, t};
}

void plain_route(RoutingState& state, float printout_interval, const std::function<void(const RoutingRecord&)>& on_record) {
  StepTotals& totals = state.totals;
  const Hydrograph& h = state.hydrograph;
  const StageStorageCurve& storage = state.stage_storage;
  const StageDischargeCurve& discharge = state.stage_discharge;
  const float dt = time_step;
  float previous_clock = h.start_time;
  float previous_inflow = 0;
  float volume = 0;
  float minute_counter = single(double(printout_interval) - 1);
  float t = previous_clock;
  while (t < h.end_time) {
    t = single(double(previous_clock) + dt);
    float inflow;
    if (t > h.end_time) {
      t = h.end_time;
      inflow = h.end_flow;
    } else {
      inflow = plain_interpolate(h.time, h.flow, h.count, t);
    }
    volume = single((double(previous_inflow) + inflow) * dt * 60 / 2 + volume);
    const float stage = plain_interpolate(storage.storage, storage.stage, storage.count, volume);
    float outflow = plain_interpolate(discharge.stage, discharge.discharge, discharge.count, stage);
    if (outflow < 0) outflow = 0;
    volume = single(volume - double(outflow) * dt * 60);
    // What every step saw, step by step.
    totals.inflow_volume += (double(previous_inflow) + inflow) * dt * 60 / 2;
    totals.outflow_volume += double(outflow) * dt * 60;
    if (totals.steps == 0) totals.stage = StepPeak{stage, t};
    ++totals.steps;
    keep_peak(totals.outflow, outflow, t);
    keep_peak(totals.stage, stage, t);
    keep_peak(totals.volume, volume, t);
    const bool below = volume < 0.01 * double(totals.volume.value);
    if (below && !totals.drawn_down) totals.drawn_down_time = t;
    totals.drawn_down = below;
    totals.final_volume = volume;
    totals.final_time = t;
    totals.final_inflow = inflow;
    if (plain_whole_minute_step(t)) {
      minute_counter = single(double(minute_counter) + 1);
      if (minute_counter == printout_interval) {
        minute_counter = 0;
        on_record(RoutingRecord{t, inflow, stage, outflow, volume});
      }
    }
    previous_clock = t;
    previous_inflow = inflow;
  }
}

// --- generated basins ----------------------------------------------------------

// The two columns of a file.
struct Table {
  std::vector<double> first, second;
};

// What may be wrong with a generated table's keys.
enum class Keys { Rising, EqualPair, SwappedPair, Scrambled, Falling };

class Generator {
 public:
  explicit Generator(unsigned seed) : engine_(seed) {}

  int integer(int low, int high) { return low + static_cast<int>(engine_() % static_cast<unsigned>(high - low + 1)); }
  double decimal(double low, double high) {
    return low + (high - low) * static_cast<double>(engine_() % 1'000'000) / 1'000'000;
  }
  Keys keys() {
    const int r = integer(0, 19);
    return r < 11 ? Keys::Rising
           : r < 14 ? Keys::EqualPair
           : r < 16 ? Keys::SwappedPair
           : r < 19 ? Keys::Scrambled
                    : Keys::Falling;
  }

  // `count` keys from `start` in steps of up to `step`, spoilt as `kind` says.
  std::vector<double> key_run(int count, double start, double step, Keys kind) {
    std::vector<double> keys;
    double key = start;
    for (int k = 0; k < count; ++k) {
      keys.push_back(key);
      key += decimal(step / 20, step);
    }
    // A search lands between equal keys only in the first or the last
    // interval, so those take most of the spoilt pairs.
    const int where = integer(0, 2);
    const auto at = static_cast<std::size_t>(where == 0 ? 1 : where == 1 ? count - 1 : integer(1, count - 1));
    if (kind == Keys::EqualPair) keys[at] = keys[at - 1];
    if (kind == Keys::SwappedPair) std::swap(keys[at], keys[at - 1]);
    if (kind == Keys::Scrambled)  // a third of the neighbours swapped
      for (std::size_t k = 1; k < keys.size(); ++k)
        if (integer(0, 2) == 0) std::swap(keys[k], keys[k - 1]);
    if (kind == Keys::Falling) std::reverse(keys.begin(), keys.end());
    return keys;
  }

 private:
  std::mt19937 engine_;
};

struct Basin {
  Table hydrograph, storage, discharge;
  float printout_interval = 1;
};

Basin generate(Generator& g) {
  Basin b;
  const int inflow_points = g.integer(0, 3) == 0 ? 100 : g.integer(2, 40);
  b.hydrograph.first = g.key_run(inflow_points, g.integer(0, 1) ? 0 : g.decimal(0, 5), 60.0 / inflow_points, g.keys());
  // A storm that rises to its peak and falls away, with noise, so that the
  // basin fills and then drains and the lookups walk both ways.
  const double peak = g.decimal(5, 60);
  const int peak_point = g.integer(0, inflow_points - 1);
  for (int k = 0; k < inflow_points; ++k) {
    const double shape = k <= peak_point ? (k + 1.0) / (peak_point + 1) : 1 - (k - peak_point) / (inflow_points - peak_point + 0.0);
    b.hydrograph.second.push_back(peak * shape + g.decimal(-2, 2));
  }

  // Stage/storage: the storage, in the second column, is the key.
  const int storage_points = g.integer(0, 3) == 0 ? 100 : g.integer(2, 30);
  for (int k = 0; k < storage_points; ++k) b.storage.first.push_back(0.1 * k + g.decimal(0, 0.05));
  b.storage.second = g.key_run(storage_points, 0, 60000.0 / storage_points, g.keys());

  // Stage/discharge: stage is the key; now and then a discharge so large
  // that the volume overflows.
  const int discharge_points = g.integer(0, 3) == 0 ? 100 : g.integer(2, 30);
  b.discharge.first = g.key_run(discharge_points, 0, 12.0 / discharge_points, g.keys());
  const double scale = g.integer(0, 29) == 0 ? 1e36 : g.decimal(20, 200);
  for (int k = 0; k < discharge_points; ++k) b.discharge.second.push_back(scale * std::pow(0.1 * k, 1.5) - g.decimal(0, 1));

  const float intervals[] = {1, 1, 2, 3, 0.5f};
  b.printout_interval = intervals[g.integer(0, 4)];
  return b;
}

void write_table(const char* name, const Table& table) {
  std::string text;
  char line[96];
  for (std::size_t k = 0; k < table.first.size(); ++k) {
    std::snprintf(line, sizeof line, "%.4g,%.4g\r\n", table.first[k], table.second[k]);
    text += line;
  }
  write_bytes(name, text);
}

// --- one run each way -------------------------------------------------------------

struct Outcome {
  std::vector<RoutingRecord> records;
  std::vector<std::string> lines;  // the table lines the sink or the report was handed
  std::optional<int> error;
  RoutingResults results;
  StepTotals totals;
  std::string report;
};

class KeptRecords final : public RoutingSink {
 public:
  explicit KeptRecords(Outcome& out) : out_(out) {}
  void record(const RoutingRecord& record, std::string_view line) override {
    out_.records.push_back(record);
    out_.lines.emplace_back(line);
  }

 private:
  Outcome& out_;
};

struct Target {
  ProjectInputs inputs;
  FixedClock clock{DateTime{2026, 12, 21, 14, 5, 9}};
  bool report_written = false;
  ReportTarget for_file(const char* name) { return ReportTarget{name, inputs, clock, report_written}; }
};

const RoutingFiles files{"INFLOW.HYD", "BASIN.STO", "BASIN.DIS"};

Outcome new_run(float printout_interval, Target& target) {
  Outcome out;
  RoutingState state;
  KeptRecords sink(out);
  try {
    run_routing(printout_interval, state, files, target.for_file("NEW.TXT"), sink);
  } catch (const RunTimeError& e) {
    out.error = e.number();
  }
  out.results = state.results;
  out.totals = state.totals;
  out.report = read_bytes("NEW.TXT");
  return out;
}

// Where the largest `field` of the run stands, from 1; 0 when there is none.
// Volumes: the last of equal largest ones, 0 itself counting. Inflows and
// outflows: the first of equal largest ones above 0.
enum class Ties { Last, First };
int index_of_largest(const std::vector<RoutingRecord>& records, float RoutingRecord::*field, Ties ties) {
  float largest = 0;
  for (const RoutingRecord& r : records) largest = std::max(largest, r.*field);
  if (ties == Ties::First && largest == 0) return 0;
  int found = 0;
  for (std::size_t k = 0; k < records.size(); ++k) {
    if (records[k].*field != largest) continue;
    found = static_cast<int>(k + 1);
    if (ties == Ties::First) break;
  }
  return found;
}

// The largest volume of the run, the last of equal ones, not below 0; 0 at
// time 0 when every volume is below 0.
RoutingMaximum largest_volume(const std::vector<RoutingRecord>& records) {
  const int k = index_of_largest(records, &RoutingRecord::volume, Ties::Last);
  if (k == 0) return RoutingMaximum{0, 0};
  return RoutingMaximum{records[static_cast<std::size_t>(k - 1)].volume, records[static_cast<std::size_t>(k - 1)].time};
}

Outcome plain_run(float printout_interval, Target& target) {
  Outcome out;
  RoutingState state;
  read_hydrograph_file(files.hydrograph, state.hydrograph);
  read_stage_storage_file(files.stage_storage, state.stage_storage);
  read_stage_discharge_file(files.stage_discharge, state.stage_discharge);
  try {
    DetentionHydrographReport report(target.for_file("PLAIN.TXT"));
    report.begin();
    plain_route(state, printout_interval, [&](const RoutingRecord& record) {
      report.add_row(record);
      out.records.push_back(record);
      out.lines.push_back(hydrograph_table_line(record));
    });
    const RoutingMaximum maximum = largest_volume(out.records);
    report.finish(maximum.volume, maximum.time);
  } catch (const RunTimeError& e) {
    out.error = e.number();
  }
  out.totals = state.totals;
  out.report = read_bytes("PLAIN.TXT");
  return out;
}

bool same_bits(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (std::bit_cast<std::uint32_t>(a[k]) != std::bit_cast<std::uint32_t>(b[k])) return false;
  return true;
}

std::vector<float> fields(const std::vector<RoutingRecord>& records) {
  std::vector<float> all;
  for (const RoutingRecord& r : records) all.insert(all.end(), {r.time, r.inflow, r.stage, r.outflow, r.volume});
  return all;
}

TEST(RouteEquivalence, GeneratedBasinsRouteAsThePlainStepLoopDoes) {
  WorkFolder folder;
  folder.enter();
  Generator g(1313);
  int completed = 0, divided_by_zero = 0, overflowed = 0;
  for (int n = 0; n < basins; ++n) {
    SCOPED_TRACE("basin " + std::to_string(n));
    const Basin basin = generate(g);
    write_table("INFLOW.HYD", basin.hydrograph);
    write_table("BASIN.STO", basin.storage);
    write_table("BASIN.DIS", basin.discharge);
    Target target;
    const Outcome plain = plain_run(basin.printout_interval, target);
    const Outcome fresh = new_run(basin.printout_interval, target);

    EXPECT_EQ(fresh.error, plain.error);
    ASSERT_EQ(fresh.records.size(), plain.records.size());
    EXPECT_TRUE(same_bits(fields(fresh.records), fields(plain.records)));
    EXPECT_EQ(fresh.lines, plain.lines);
    // What the run kept: the records it handed on, from the first entry,
    // and the indices of the largest values among them (numbered from 1
    // here, 0 for none).
    EXPECT_EQ(fresh.results.count, plain.records.size());
    EXPECT_EQ(fresh.results.records.size(), plain.records.size());
    const std::vector<RoutingRecord> kept(fresh.results.current().begin(), fresh.results.current().end());
    EXPECT_TRUE(same_bits(fields(kept), fields(plain.records)));
    const auto number_of = [](std::optional<std::size_t> index) { return index ? static_cast<int>(*index) + 1 : 0; };
    EXPECT_EQ(number_of(fresh.results.max_volume_index),
              index_of_largest(plain.records, &RoutingRecord::volume, Ties::Last));
    EXPECT_EQ(number_of(fresh.results.max_inflow_index),
              index_of_largest(plain.records, &RoutingRecord::inflow, Ties::First));
    EXPECT_EQ(number_of(fresh.results.max_outflow_index),
              index_of_largest(plain.records, &RoutingRecord::outflow, Ties::First));
    EXPECT_EQ(fresh.report, plain.report);
    // What every step saw, up to the one that raised.
    const StepTotals& a = fresh.totals;
    const StepTotals& b = plain.totals;
    EXPECT_EQ(a.steps, b.steps);
    EXPECT_EQ(a.inflow_volume, b.inflow_volume);
    EXPECT_EQ(a.outflow_volume, b.outflow_volume);
    EXPECT_TRUE(same_bits({a.final_volume, a.final_time, a.final_inflow, a.outflow.value, a.outflow.time, a.stage.value,
                           a.stage.time, a.volume.value, a.volume.time},
                          {b.final_volume, b.final_time, b.final_inflow, b.outflow.value, b.outflow.time, b.stage.value,
                           b.stage.time, b.volume.value, b.volume.time}));
    EXPECT_EQ(a.drawn_down, b.drawn_down);
    if (b.drawn_down) {
      EXPECT_EQ(a.drawn_down_time, b.drawn_down_time);
    }

    if (!plain.error) ++completed;
    if (plain.error == static_cast<int>(ErrorCode::DivisionByZero)) ++divided_by_zero;
    if (plain.error == static_cast<int>(ErrorCode::Overflow)) ++overflowed;
  }
  // The generator must keep reaching each way a run ends.
  EXPECT_GE(completed, basins / 3);
  EXPECT_GE(divided_by_zero, 10);
  EXPECT_GE(overflowed, 5);
}

}  // namespace
}  // namespace kovril::test
