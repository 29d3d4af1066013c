// Cost of a modified rational run on the longest curve a file can hold: 500
// one-minute pairs and Tc 1, so 500 rows, each with a lookup that searches
// the curve from its start.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "rational/detention_report.h"
#include "rational/modified_rational.h"

namespace {

using namespace kovril;

IdCurve long_curve() {
  IdCurve curve;
  curve.description = "500 ONE-MINUTE PAIRS";
  for (int t = 1; t <= max_curve_pairs; ++t) {
    const auto k = static_cast<std::size_t>(t);
    curve.durations[k] = static_cast<float>(t);
    curve.intensity_by_minute[k] = 120.0f / static_cast<float>(t + 15);  // in/hr
  }
  curve.pair_count = max_curve_pairs;
  curve.last_duration = static_cast<float>(max_curve_pairs);
  return curve;
}

// Tc 1 min, 2 cfs, 12.3 ac, C .85: every row has more inflow than release,
// so the report writes all 500.
const RationalInputs inputs{1, 2, 12.3f, 0.85f};

void BM_ModifiedRationalComputation(benchmark::State& state) {
  const IdCurve curve = long_curve();
  for (auto _ : state) {
    float sum = 0;
    const ModifiedRationalResult result = compute_modified_rational(
        inputs, curve, [&](const ModifiedRationalRow& row) { sum += row.required_detention; });
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations() * max_curve_pairs);
}
BENCHMARK(BM_ModifiedRationalComputation);

void BM_ModifiedRationalWithReport(benchmark::State& state) {
  const IdCurve curve = long_curve();
  // A report needs only the clock of the doubles.
  bench::BenchContext doubles;
  Context& ctx = doubles.ctx;
  const bench::BenchFolder folder("kovril-rational-bench");
  ctx.inputs.report_file = folder.path("REPORT.TXT");
  ctx.inputs.job_description = "BENCHMARK" + std::string(31, ' ');
  for (auto _ : state) {
    ctx.shell.report_written = 0;  // each run creates the file anew
    DetentionReport report(report_target(ctx));
    report.begin();
    const ModifiedRationalResult result =
        compute_modified_rational(inputs, curve, [&](const ModifiedRationalRow& row) { report.add_row(row); });
    report.finish(result);
  }
  state.SetItemsProcessed(state.iterations() * max_curve_pairs);
}
BENCHMARK(BM_ModifiedRationalWithReport);

void BM_DetentionTableLine(benchmark::State& state) {
  const ModifiedRationalRow row{45, 33.325313568115234f, 7.1f, 77730.84375f};
  for (auto _ : state) benchmark::DoNotOptimize(detention_table_line(row));
}
BENCHMARK(BM_DetentionTableLine);

}  // namespace
