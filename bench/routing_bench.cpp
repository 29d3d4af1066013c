// Cost of a routing run in its worst case: 100-point tables, a hydrograph of
// 1000 minutes (100 000 steps of 0.01 minute) and a record every minute, with
// the table shown on the cell screen and the report written to a file.
//
// BM_RoutingRun/iterations:1 and BM_RouteSteps/iterations:1 make exactly
// one run, for counting their instructions under callgrind
// (scripts/measure_routing.sh; README, "Performance").
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "worst_case_basin.h"
#include "project/numbers.h"
#include "routing/routing.h"
#include "routing/routing_screen.h"

namespace {

using kovril::Context;
using kovril::RoutingRecord;
using kovril::RoutingState;

using kovril::bench::BasinFiles;
using kovril::bench::points;
using kovril::bench::steps_per_run;

// The program's records on the platform's test doubles.
struct Bench : kovril::bench::BenchContext {
  RoutingState state;

  explicit Bench(const BasinFiles& files) {
    kovril::ProjectInputs& in = ctx.inputs;
    in.hydrograph_file = files.path("INFLOW.HYD");
    in.stage_storage_file = files.path("BASIN.STO");
    in.stage_discharge_file = files.path("BASIN.DIS");
    in.report_file = files.path("REPORT.TXT");
    in.printout_interval = 1;
  }
};

// The worst case is pinned to its known result, so that a faster run that
// routes differently cannot pass for a faster one.
void check_maximum(benchmark::State& state, const kovril::RoutingResults& results) {
  const kovril::RoutingMaximum maximum = kovril::routing_maximum(results);
  if (kovril::number_picture(maximum.volume, "########.##") != kovril::bench::worst_case_max_volume ||
      kovril::number_picture(maximum.time, "#####") != kovril::bench::worst_case_max_time)
    state.SkipWithError("the worst case's maximum volume is not 491502.09 at minute 669");
}

void count_steps(benchmark::State& state) {
  state.counters["per_step"] =
      benchmark::Counter(steps_per_run, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The whole run as the detention basin form starts it: the three reads, the
// step loop, 1001 rows on the screen and in the report file, the end lines.
void BM_RoutingRun(benchmark::State& state) {
  const BasinFiles files;
  Bench bench(files);
  for (auto _ : state) {
    bench.doubles.keyboard.push(kovril::Key::character(kovril::keys::enter));  // the key after the table
    kovril::show_routing(bench.ctx, bench.state);
    benchmark::DoNotOptimize(bench.state.results.records.data());
  }
  if (bench.state.results.count != 1001) state.SkipWithError("the run did not record every minute");
  check_maximum(state, bench.state.results);
  count_steps(state);
}
BENCHMARK(BM_RoutingRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoutingRun)->Iterations(1)->Unit(benchmark::kMillisecond);

// The step loop alone on the tables already read, the records kept in
// RoutingResults and handed to a sink that does nothing.
void BM_RouteSteps(benchmark::State& state) {
  const BasinFiles files;
  Bench bench(files);
  kovril::read_hydrograph_file(files.path("INFLOW.HYD"), bench.state.hydrograph);
  kovril::read_stage_storage_file(files.path("BASIN.STO"), bench.state.stage_storage);
  kovril::read_stage_discharge_file(files.path("BASIN.DIS"), bench.state.stage_discharge);
  for (auto _ : state) {
    kovril::route(bench.state, 1, [](const RoutingRecord& r) { benchmark::DoNotOptimize(r.volume); });
  }
  check_maximum(state, bench.state.results);
  count_steps(state);
}
BENCHMARK(BM_RouteSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RouteSteps)->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor under BM_RouteSteps: a step's chain of dependent roundings
// alone (the volume in, the stage at it, the outflow at that stage, the
// volume out), each on one fixed line, with no checks, no lookups to
// resume, no totals and no records. Each step starts from the volume the
// last one left, so the loop runs at the latency of those operations (four
// conversions to double, four to single, five additions, three
// multiplications a step), which neither fewer instructions nor another
// order of them removes while the roundings stay the same.
void BM_StepChainFloor(benchmark::State& state) {
  // The two lines, key, value and slope each: 1 ft a 4,000 cu ft, 0.9 cfs a
  // ft; read through volatile, so that the compiler cannot fold them in.
  static const volatile double line[] = {0, 0, 2.5e-4, 0, 0, 0.9};
  const double storage_key = line[0], stage_value = line[1], stage_slope = line[2];
  const double stage_key = line[3], outflow_value = line[4], outflow_slope = line[5];
  const double dt_seconds = double(kovril::time_step) * 60;
  const double inflow_volume = 60 * dt_seconds;  // cu ft a step, 60 cfs
  float volume = 0;
  for (auto _ : state) {
    volume = 0;
    for (int k = 0; k < 100000; ++k) {  // the worst case's steps
      volume = static_cast<float>(inflow_volume + volume);
      const auto stage = static_cast<float>(stage_value + (double(volume) - storage_key) * stage_slope);
      float outflow = static_cast<float>(outflow_value + (double(stage) - stage_key) * outflow_slope);
      if (outflow < 0) outflow = 0;
      volume = static_cast<float>(double(volume) - double(outflow) * dt_seconds);
    }
    benchmark::DoNotOptimize(volume);
  }
  if (!(volume > 0 && volume < 1e6f)) state.SkipWithError("the chain did not fill the basin to its level");
  count_steps(state);
}
BENCHMARK(BM_StepChainFloor)->Unit(benchmark::kMillisecond);

// A 100-point curve, 100 cu ft a point.
kovril::StageStorageCurve lookup_curve() {
  kovril::StageStorageCurve curve;
  curve.count = points;
  for (std::size_t k = 1; k <= points; ++k) {
    curve.stage[k] = 0.1f * static_cast<float>(k - 1);
    curve.storage[k] = 100.0f * static_cast<float>(k - 1);
  }
  return curve;
}

// One lookup on its own in the interval that ends at point
// `state.range(0)`: the search from point 2 is all that grows with it.
void BM_Lookup(benchmark::State& state) {
  const kovril::StageStorageCurve curve = lookup_curve();
  float volume = 100.0f * static_cast<float>(state.range(0)) - 150;  // cu ft, inside that interval
  for (auto _ : state) {
    benchmark::DoNotOptimize(volume);
    benchmark::DoNotOptimize(kovril::stage_for_volume(curve, volume));
  }
}
BENCHMARK(BM_Lookup)->Arg(2)->Arg(50)->Arg(100);

// A lookup of the step loop: the cursor resumes in the interval the lookup
// before it ended in, wherever that is.
void BM_CursorLookup(benchmark::State& state) {
  const kovril::StageStorageCurve curve = lookup_curve();
  kovril::IntervalCursor stage_for_volume(curve.storage, curve.stage, curve.count);
  float volume = 100.0f * static_cast<float>(state.range(0)) - 150;
  for (auto _ : state) {
    benchmark::DoNotOptimize(volume);
    benchmark::DoNotOptimize(stage_for_volume(volume));
  }
}
BENCHMARK(BM_CursorLookup)->Arg(2)->Arg(50)->Arg(100);

}  // namespace
