// Cost of the number rules that run once per printed report row.
#include <benchmark/benchmark.h>

#include <vector>

#include "project/numbers.h"

namespace {

// A mix of the values a routing table row holds: times, flows, stages,
// volumes, as singles widened to double.
const std::vector<double>& row_values() {
  static const std::vector<double> values = {
      5.0, static_cast<double>(12.5f), static_cast<double>(1.25f), static_cast<double>(3.4f),
      static_cast<double>(4.5f), static_cast<double>(2.7f), static_cast<double>(0.65f),
      static_cast<double>(123456.7f), static_cast<double>(98765.43f), 0.0};
  return values;
}

void BM_NumberPicture(benchmark::State& state, const char* picture) {
  const auto& values = row_values();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(kovril::number_picture(values[i], picture));
    i = (i + 1) % values.size();
  }
}
BENCHMARK_CAPTURE(BM_NumberPicture, decimals2, "########.##");
BENCHMARK_CAPTURE(BM_NumberPicture, whole, "########");

void BM_NumberPictureTooWide(benchmark::State& state) {
  const std::vector<double> values = {123456789.0, 1.5e30, -98765432.1, 1e10};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(kovril::number_picture(values[i], "####.##"));
    i = (i + 1) % values.size();
  }
}
BENCHMARK(BM_NumberPictureTooWide);

void BM_NumberText(benchmark::State& state) {
  const std::vector<float> values = {17.5f, 0.1f, 1.0f / 3.0f, 12345678.0f, 1e-8f,
                                     40.0f, 2.7f, 999999.94f};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(kovril::number_text(values[i]));
    i = (i + 1) % values.size();
  }
}
BENCHMARK(BM_NumberText);

void BM_RoutingRow(benchmark::State& state) {
  // One table line of the detention hydrograph report.
  for (auto _ : state) {
    std::string line = kovril::number_picture(5.0, "########");
    line += kovril::number_picture(static_cast<double>(12.5f), "########.##");
    line += kovril::number_picture(static_cast<double>(1.25f), "########.##");
    line += kovril::number_picture(static_cast<double>(3.4f), "########.##");
    line += kovril::number_picture(static_cast<double>(4.5f), "##########.##");
    benchmark::DoNotOptimize(line);
  }
}
BENCHMARK(BM_RoutingRow);

}  // namespace
