#pragma once
// The three input files of the worst routing case, in a folder of their
// own: 100-point tables and a hydrograph of 1000 minutes (100 000 steps of
// 0.01 minute).

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "bench_support.h"

namespace kovril::bench {

inline constexpr int points = 100;
inline constexpr double end_time = 1000;  // min
inline constexpr double steps_per_run = end_time / 0.01;

// The three input files of the worst case, in a folder of their own.
class BasinFiles {
 public:
  BasinFiles() {
    // A triangular storm peaking at 50 cfs after 500 minutes.
    write("INFLOW.HYD", [](int k, double& t, double& q) {
      t = end_time * (k - 1) / (points - 1);
      q = 50 * (1 - std::abs(t - end_time / 2) / (end_time / 2));
    });
    // Storage grows with the square of the stage, discharge with its 1.5th
    // power; the largest volume of the run, about 370 000 cu ft at 9.5 ft,
    // stands near the top of both curves.
    write("BASIN.STO", [](int k, double& h, double& v) {
      h = 0.1 * (k - 1);
      v = 4.0e5 * std::pow(h / 9.9, 2);
    });
    write("BASIN.DIS", [](int k, double& h, double& q) {
      h = 0.1 * (k - 1);
      q = 40 * std::pow(h / 9.9, 1.5);
    });
  }
  std::string path(const char* name) const { return folder_.path(name); }

 private:
  template <typename Point>
  void write(const char* name, Point point) {
    std::FILE* file = std::fopen(path(name).c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("cannot write " + path(name));
    for (int k = 1; k <= points; ++k) {
      double x = 0, y = 0;
      point(k, x, y);
      std::fprintf(file, "%.6g,%.6g\r\n", x, y);
    }
    std::fclose(file);
  }
  BenchFolder folder_{"kovril-routing-bench"};
};

}  // namespace kovril::bench
