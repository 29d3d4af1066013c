#pragma once
// Plots drawn on the fake platform, from results made by hand or by a real
// routing run of the graphics fixtures in tests/data.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/graph_menu.h"
#include "graphics/png_file.h"
#include "support/fake_platform.h"
#include "support/work_folder.h"

namespace kovril::test {

// Results as a run would leave them, indices included, from records k = 1..n.
RoutingResults results_of(const std::vector<RoutingRecord>& records);

// The run of graphics_inflow.txt through graphics_storage.txt and
// graphics_discharge.txt, recorded every `interval` minutes.
RoutingResults fixture_run(float interval = 1);

IndexedImage image_of(const GraphicsScreen& screen);

class PlotTest : public ::testing::Test {
 protected:
  FakePlatform fake;
  Context ctx{fake.platform};
  GraphicsScreen& screen = fake.graphics;

  // Draws graph `item` on display choice `display` and dismisses it.
  void plot(int item, float display, const RoutingResults& results);
  // The pixels of the column at x from y0 to y1, both included, as a text of
  // colour digits ("0" to "f"), for readable failures.
  std::string column(int x, int y0, int y1) const;
  std::string row(int y, int x0, int x1) const;
  // The text of the graphics screen's character grid from (row, column).
  std::string text(int row, int column, int length) const;
};

}  // namespace kovril::test
