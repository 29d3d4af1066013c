#include "routing/routing.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "project/numbers.h"
#include "project/text_input.h"
#include "routing/hydrograph_report.h"

namespace kovril {

namespace {

constexpr double seconds_per_minute = 60;

// A step is a whole-minute step when floor(t) equals floor(100 t) / 100, with
// 100 t formed in double from the single t: true on the one step of each
// minute whose clock lies within 0.01 minute above the whole minute.
bool whole_minute_step(float t) {
  return std::floor(double(t)) == std::floor(100 * double(t)) / 100;
}

// The same test for the clock of the step loop, which never goes back (each
// clock is the last one plus a step rounded to nearest, or the end time
// above it), with the floors taken once a minute. Below 2^24 in magnitude,
// with n = floor(t), the test holds exactly when 100 t < 100 n + 1: 100 t is
// exact in double (24 + 5 bits), and floor(100 t) / 100, a whole number m
// divided by 100, equals n only for m = 100 n, since any other m lies 0.01 or
// more away, far beyond the spacing of doubles near n. So within the minute
// [n, n + 1) the test holds exactly below the first single c with
// 100 c >= 100 n + 1. Larger clocks, and NaN, take the test itself.
class WholeMinuteClock {
 public:
  bool operator()(float t) {
    if (!(t < next_minute_)) [[unlikely]]
      return enter(t);
    return t < whole_until_;
  }
  // Whether `t` lies in the minute already entered, past its whole-minute
  // steps: there the test above is false and changes nothing.
  bool past_whole_minute(float t) const { return !(t < whole_until_) && t < next_minute_; }

 private:
  bool enter(float t) {
    const double n = std::floor(double(t));
    if (!(std::fabs(n) < 0x1p24)) {
      next_minute_ = -infinity;  // every clock enters again
      return whole_minute_step(t);
    }
    next_minute_ = float(n + 1);
    const double bound = 100 * n + 1;  // exact
    float c = float(n + 0.01);
    while (100 * double(c) >= bound) c = next_single(c, false);
    while (100 * double(c) < bound) c = next_single(c, true);
    whole_until_ = c;
    return t < whole_until_;
  }
  // std::nextafter toward +infinity (`up`) or -infinity, for the singles
  // near n + 0.01 searched here: finite and never 0, so one step of the
  // bits, up in magnitude or down, is the next single.
  static float next_single(float c, bool up) {
    const auto bits = std::bit_cast<std::uint32_t>(c);
    return std::bit_cast<float>(up == (c > 0) ? bits + 1 : bits - 1);
  }
  static constexpr float infinity = std::numeric_limits<float>::infinity();
  float next_minute_ = -infinity;  // where the minute of whole_until_ ends; none yet
  float whole_until_ = 0;          // c
};

// Record `index` of the run, over a stale one or at the end.
void store(std::vector<RoutingRecord>& records, std::size_t index, const RoutingRecord& record) {
  if (index < records.size())
    records[index] = record;
  else
    records.push_back(record);
}

// The two basin lookups of a run, each resuming where its last one ended.
struct BasinCursors {
  explicit BasinCursors(const RoutingState& state)
      : stage_for_volume(state.stage_storage.storage, state.stage_storage.stage, state.stage_storage.count),
        outflow_for_stage(state.stage_discharge.stage, state.stage_discharge.discharge, state.stage_discharge.count) {}
  IntervalCursor stage_for_volume;
  IntervalCursor outflow_for_stage;
};

// The arithmetic of a step, in two kinds with the same roundings. Checked
// rounds every stored value with its range check and looks up with the
// lookups' checks, raising Overflow (6) or DivisionByZero (11) at the value
// that fails, as the step is specified. Unchecked rounds and looks up
// without them, off the chain of dependent roundings: a value out of range
// rounds to an infinity, a lookup outside the interval of the last one
// gives NaN. A step whose probe is not finite is done again Checked from
// the same state, which then raises where and what the checked step
// raises, or gives the values.
//
// The probe is the sum of the two values the step ends in, the outflow
// before it is held at 0 and the volume after the step: each earlier value
// reaches one of them, and a value that is not finite makes the values it
// reaches not finite. The clock, the end time or the last one plus a step,
// stays within range; an inflow that is not finite makes the inflow volume
// and so the volume not finite; a lookup of an argument that is not finite
// gives NaN (no interval holds it) or, for +infinity in the last interval,
// the line there at it, an infinity or NaN (a slope of 0 times it). So
// the probe is finite only when every value of the step is, and a sum of
// two large finite values beyond the largest single only redoes a step.
struct Checked {
  static float round(double value) { return single(value); }
  static float look_up(IntervalCursor& lookup, float x) { return lookup(x); }
  static void probe(float /*value*/) {}
};

struct Unchecked {
  static float round(double value) { return static_cast<float>(value); }
  static float look_up(const IntervalCursor& lookup, float x) { return lookup.unchecked(x); }
  void probe(float value) { sum += value; }
  bool all_finite() const { return sum - sum == 0; }  // NaN for infinity or NaN

 private:
  float sum = 0;
};

// One step of the volume balance: the inflow volume from the mean of the
// two inflows comes in, the outflow at the stage that reaches goes out.
struct Balance {
  double inflow_volume;   // cu ft
  float stage;            // ft
  float outflow;          // cfs, never below 0
  double outflow_volume;  // cu ft
  float volume;           // cu ft, after the step
};

template <typename Arithmetic>
Balance balance(Arithmetic& a, float dt, float previous_inflow, float inflow, float volume, BasinCursors& basin) {
  // With dt a single (24 bits) and 60 = 15 * 4, dt * 60 is exact in double,
  // and so is a single outflow times it (24 + 24 + 4 bits): one multiply
  // gives the product the order written, O * dt * 60, rounds to. The
  // inflow's * 60 / 2 is * 30, the halving being exact.
  const double dt_seconds = double(dt) * seconds_per_minute;
  Balance b{};
  b.inflow_volume = (double(previous_inflow) + inflow) * dt * (seconds_per_minute / 2);
  volume = a.round(b.inflow_volume + volume);
  b.stage = a.look_up(basin.stage_for_volume, volume);
  b.outflow = a.look_up(basin.outflow_for_stage, b.stage);
  a.probe(b.outflow);  // before it is held at 0
  if (b.outflow < 0) b.outflow = 0;
  b.outflow_volume = double(b.outflow) * dt_seconds;
  b.volume = a.round(volume - b.outflow_volume);
  a.probe(b.volume);
  return b;
}

// One step of the run from the clock, inflow and volume of the step before.
struct RouteStep {
  float t;       // min
  float inflow;  // cfs
  Balance balance;
};

struct RouteCursors {
  IntervalCursor& inflow_at_time;
  BasinCursors& basin;
};

template <typename Arithmetic>
RouteStep route_step(Arithmetic& a, const Hydrograph& h, float previous_clock, float previous_inflow, float volume,
                     RouteCursors cursors) {
  const float dt = time_step;  // min
  RouteStep s{};
  s.t = a.round(double(previous_clock) + dt);
  if (s.t > h.end_time) {
    s.t = h.end_time;
    s.inflow = h.end_flow;
  } else {
    s.inflow = a.look_up(cursors.inflow_at_time, s.t);
  }
  s.balance = balance(a, dt, previous_inflow, s.inflow, volume, cursors.basin);
  return s;
}

// The checked step, out of the step loop: a step redone this way is rare,
// and inlined among the unchecked step's values it would keep them in
// memory, where each step's volume would wait for a store and a load.
[[gnu::noinline]] RouteStep checked_route_step(const Hydrograph& h, float previous_clock, float previous_inflow,
                                               float volume, RouteCursors cursors) {
  Checked checked;
  return route_step(checked, h, previous_clock, previous_inflow, volume, cursors);
}

}  // namespace

bool routing_clock_advances(float t) { return single(double(t) + time_step) > t; }

void check_routing_clock(const Hydrograph& h) {
  if (!(h.start_time < h.end_time)) return;  // no step is made
  const auto refuse = [](const char* end, float time) {
    const std::string longest = number_text(longest_routed_time);
    // The time with every digit it needs, for 262144.03 is not 262144.
    char shown[64];
    char* shown_end = std::to_chars(shown, shown + sizeof shown, time, std::chars_format::fixed).ptr;
    throw RunTimeError(ErrorCode::Overflow, "the inflow hydrograph " + std::string(end) + " " +
                                                std::string(shown, shown_end) +
                                                " min; the routing's clock, in steps of 0.01 min, follows a hydrograph "
                                                "from -" + longest + " to " + longest + " min only");
  };
  // The clock takes every value from the start to just below the end.
  if (!routing_clock_advances(h.start_time)) refuse("starts at", h.start_time);
  if (!routing_clock_advances(std::nextafter(h.end_time, h.start_time))) refuse("ends at", h.end_time);
}

void route(RoutingState& state, float printout_interval, const std::function<void(const RoutingRecord&)>& on_record) {
  check_routing_clock(state.hydrograph);
  const Hydrograph& h = state.hydrograph;
  RoutingResults& results = state.results;
  float previous_clock = h.start_time;
  float previous_inflow = 0;  // cfs
  float volume = 0;           // cu ft
  float max_volume = 0, max_inflow = 0, max_outflow = 0;
  float minute_counter = single(double(printout_interval) - 1);
  results.count = 0;
  // The totals are kept here, where the step can keep them in registers,
  // and handed to the state after the last step or when a step raises.
  StepTotals totals;
  state.totals = totals;
  const auto hand_on_totals = [&] {
    if (totals.steps > 0) {
      totals.final_volume = volume;
      totals.final_time = previous_clock;
      totals.final_inflow = previous_inflow;
    }
    state.totals = totals;
  };
  // Each step's lookups land in or next to the intervals of the step before.
  IntervalCursor inflow_at_time(h.time, h.flow, h.count);
  BasinCursors basin(state);
  const RouteCursors cursors{inflow_at_time, basin};
  WholeMinuteClock whole_minute;
  double drawn_down_below = 0;  // cu ft, 1 % of the peak volume so far

  // A step taken: the totals and the clock and state it leaves.
  const auto take = [&](const RouteStep& step) {
    const float t = step.t;
    const float stage = step.balance.stage;
    volume = step.balance.volume;
    if (totals.steps++ == 0) totals.stage = StepPeak{stage, t};
    totals.inflow_volume += step.balance.inflow_volume;
    totals.outflow_volume += step.balance.outflow_volume;
    totals.outflow.take(step.balance.outflow, t);
    totals.stage.take(stage, t);
    if (totals.volume.take(volume, t)) drawn_down_below = 0.01 * totals.volume.value;
    if (!(volume < drawn_down_below)) totals.drawn_down = false;
    else if (!totals.drawn_down) totals.drawn_down = true, totals.drawn_down_time = t;
    previous_clock = t;
    previous_inflow = step.inflow;
  };

  try {
    while (previous_clock < h.end_time) {
      // The steps between whole-minute steps go round here, unchecked and
      // with no call among them, so that their values stay in registers;
      // a step to redo checked, or one that may be recorded, leaves it.
      enum class Leaves { none, to_redo, to_record } leaves = Leaves::none;
      RouteStep step;
      do {
        Unchecked unchecked;
        step = route_step(unchecked, h, previous_clock, previous_inflow, volume, cursors);
        if (!unchecked.all_finite()) [[unlikely]]
          leaves = Leaves::to_redo;
        else if (!whole_minute.past_whole_minute(step.t)) [[unlikely]]
          leaves = Leaves::to_record;
        else
          take(step);
      } while (leaves == Leaves::none && previous_clock < h.end_time);
      if (leaves == Leaves::none) break;  // the last step taken
      if (leaves == Leaves::to_redo) {
        // Field by field, so that the step's values stay apart in registers
        // (a copy of the whole step puts it in memory: 2.3 M more
        // instructions for the worst case, and 1.7 ms become 2.8).
        const RouteStep checked = checked_route_step(h, previous_clock, previous_inflow, volume, cursors);
        step.t = checked.t;
        step.inflow = checked.inflow;
        step.balance.inflow_volume = checked.balance.inflow_volume;
        step.balance.stage = checked.balance.stage;
        step.balance.outflow = checked.balance.outflow;
        step.balance.outflow_volume = checked.balance.outflow_volume;
        step.balance.volume = checked.balance.volume;
      }
      take(step);
      const float t = step.t;
      const float inflow = step.inflow;
      const float stage = step.balance.stage;
      const float outflow = step.balance.outflow;

      if (whole_minute(t)) {
        minute_counter = single(double(minute_counter) + 1);
        if (minute_counter == printout_interval) {
          minute_counter = 0;
          const std::size_t k = results.count++;
          if (volume >= max_volume) {
            max_volume = volume;
            results.max_volume_index = k;
          }
          if (inflow > max_inflow) {
            max_inflow = inflow;
            results.max_inflow_index = k;
          }
          if (outflow > max_outflow) {
            max_outflow = outflow;
            results.max_outflow_index = k;
          }
          const RoutingRecord record{t, inflow, stage, outflow, volume};
          store(results.records, k, record);
          on_record(record);
        }
      }
    }
  } catch (...) {
    hand_on_totals();
    throw;
  }
  hand_on_totals();
}

DrainDown drain_down(const RoutingState& state, float printout_interval, float limit,
                     const std::function<void(const RoutingRecord&)>& on_record) {
  const StepTotals& totals = state.totals;
  const float dt = time_step;  // min
  DrainDown result;
  result.volume = totals.volume;
  float volume = totals.final_volume;  // cu ft
  float previous_inflow = totals.final_inflow;
  float t = totals.final_time;
  float next_record = single(double(t) + printout_interval);
  const double end = double(totals.final_time) + limit;
  BasinCursors basin(state);
  const bool drawn_down_before = volume < 0.01 * result.volume.value;
  while (!(volume < 0.01 * result.volume.value) && t < end) {
    if (!routing_clock_advances(t)) {
      result.clock_ended = true;
      break;
    }
    t = single(double(t) + dt);
    Checked checked;
    const Balance step = balance(checked, dt, previous_inflow, 0, volume, basin);
    volume = step.volume;
    previous_inflow = 0;
    result.volume.take(volume, t);
    if (t >= next_record) {
      on_record(RoutingRecord{t, 0, step.stage, step.outflow, volume});
      next_record = single(double(next_record) + printout_interval);
    }
  }
  result.drained = volume < 0.01 * result.volume.value;
  // Below 1 % already at the inflow's end: since the step it fell there.
  result.time = drawn_down_before && totals.drawn_down ? totals.drawn_down_time : t;
  result.volume_left = volume;
  return result;
}

RoutingFiles routing_files(const ProjectInputs& inputs) {
  return RoutingFiles{trim(inputs.hydrograph_file), trim(inputs.stage_storage_file), trim(inputs.stage_discharge_file)};
}

RoutingMaximum routing_maximum(const RoutingResults& results) {
  const RoutingRecord largest = results.at(results.max_volume_index);
  return RoutingMaximum{largest.volume, largest.time};
}

RoutingMaximum run_routing(float printout_interval, RoutingState& state, const RoutingFiles& files,
                           const ReportTarget& report_target, RoutingSink& sink, const TablesRead& tables_read) {
  const auto read = [&](const std::string& name, auto& table, auto reader) {
    sink.opening_file(name);
    reader(name, table);
    sink.file_read();
  };
  // A table the checks have read already, as its file gives it.
  const auto read_or_take = [&](const std::string& name, auto& table, auto reader, const std::string& read_from,
                                const auto& read_table) {
    read(name, table, [&](const std::string& file, auto& into) {
      if (!read_from.empty() && read_from == file) into = read_table;
      else reader(file, into);
    });
  };
  const auto read_hydrograph = [&](const std::string& name, Hydrograph& hydrograph) {
    const std::string* made = report_target.memory ? report_target.memory->find(name) : nullptr;
    if (!made) return read_hydrograph_file(name, hydrograph);
    TextInput file(*made, name);
    parse_hydrograph_file(file, hydrograph);
  };
  read_or_take(files.hydrograph, state.hydrograph, read_hydrograph, tables_read.hydrograph_file, tables_read.hydrograph);
  read_or_take(files.stage_storage, state.stage_storage, read_stage_storage_file, tables_read.stage_storage_file,
               tables_read.stage_storage);
  read_or_take(files.stage_discharge, state.stage_discharge, read_stage_discharge_file,
               tables_read.stage_discharge_file, tables_read.stage_discharge);
  // Refused before the report is begun, so that nothing is written.
  check_routing_clock(state.hydrograph);

  DetentionHydrographReport report(report_target);
  report.begin();
  sink.report_begun();
  std::string line;  // one text for the report and the screen, its room kept from row to row
  route(state, printout_interval, [&](const RoutingRecord& record) {
    write_hydrograph_table_line(line, record);
    report.add_line(line);
    sink.record(record, line);
  });
  const RoutingMaximum maximum = routing_maximum(state.results);
  sink.records_done(maximum);
  report.finish(maximum.volume, maximum.time);
  sink.report_done(maximum);
  return maximum;
}

}  // namespace kovril
