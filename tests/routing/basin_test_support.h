#pragma once
// What the routing tests share: a working folder of their own, the fixture
// files, tables made from point lists, and report files cut into pages.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "routing/routing.h"

namespace kovril::test::basin {

// A fresh folder under the system's temporary folder; the test works in it
// from enter() to leave(), which goes back and removes it.
class WorkFolder {
 public:
  void enter();
  void leave();
  const std::string& path() const { return path_; }

 private:
  std::string previous_;
  std::string path_;
};

std::string data_path(std::string_view fixture);  // a file of tests/data
std::string read_bytes(const std::string& name);
void write_bytes(const std::string& name, std::string_view bytes);
void copy_data(std::string_view fixture, const std::string& name);

using Points = std::vector<std::pair<float, float>>;

// Tables as the readers leave them: points from index 1, and for the
// hydrograph its start time, end time and end flow.
Hydrograph hydrograph_of(const Points& points);
StageStorageCurve storage_curve_of(const Points& points);
StageDischargeCurve discharge_curve_of(const Points& points);

// A report file cut at its form feeds, each page cut at its CR LF line ends;
// a lone CR or LF stays inside its line, where a comparison shows it.
using Page = std::vector<std::string>;
std::vector<Page> pages_of(std::string_view bytes);

// The clock after each step of a run from `start`, found by repeating the
// single-precision addition of the 0.01-minute step: clock[s] is the clock
// after step s, clock[0] the start.
std::vector<float> step_clocks(float start, int steps);

}  // namespace kovril::test::basin
