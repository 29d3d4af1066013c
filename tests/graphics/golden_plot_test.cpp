// Whole plots of the fixture run against golden pictures in tests/data.
// After a deliberate change to the plots, make them anew with
//   KOVRIL_UPDATE_GOLDEN=1 build/tests/kovril_tests --gtest_filter='GoldenPlot*'
// and look at every picture before keeping it.

#include <cstdlib>
#include <string>

#include "graphics/plot_fixture.h"

namespace kovril::test {
namespace {

// What the end-to-end test types into the basin form, filled to the field.
const std::string job = "DETENTION POND A" + std::string(24, ' ');

struct Golden {
  const char* file;
  int item;
  float display;
  float release;  // cfs
};

const Golden goldens[] = {
    {"graphics_inflow_outflow_ega.png", 4, 1, 5},
    {"graphics_storage_ega.png", 1, 1, 0},
    {"graphics_inflow_outflow_cga.png", 4, 3, 5},
    {"graphics_outflow_mono.png", 3, 2, 0},
};

class GoldenPlot : public PlotTest, public ::testing::WithParamInterface<Golden> {};

TEST_P(GoldenPlot, MatchesItsPicture) {
  const Golden& golden = GetParam();
  ctx.inputs.job_description = job;
  ctx.inputs.max_release_rate_value = golden.release;
  plot(golden.item, golden.display, fixture_run());
  const IndexedImage actual = image_of(screen);
  const std::string path = fixture_path(golden.file);
  if (std::getenv("KOVRIL_UPDATE_GOLDEN") != nullptr) {
    write_png(path, actual);
    GTEST_SKIP() << "wrote " << path;
  }
  const IndexedImage expected = read_png(path);
  ASSERT_EQ(expected.width, actual.width) << path;
  ASSERT_EQ(expected.height, actual.height) << path;
  int differing = 0;
  std::string first;
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y * actual.width + x);
      if (expected.pixels[at] == actual.pixels[at]) continue;
      if (differing++ == 0)
        first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): expected " +
                std::to_string(expected.pixels[at]) + ", drawn " + std::to_string(actual.pixels[at]);
    }
  }
  if (differing > 0) {
    const std::string drawn = ::testing::TempDir() + golden.file;
    write_png(drawn, actual);
    ADD_FAILURE() << differing << " pixels differ from " << path << ", the first at " << first
                  << "; the plot as drawn is in " << drawn;
  }
}

INSTANTIATE_TEST_SUITE_P(Plots, GoldenPlot, ::testing::ValuesIn(goldens),
                         [](const ::testing::TestParamInfo<Golden>& test) {
                           std::string name = test.param.file;
                           name = name.substr(9, name.size() - 13);  // between "graphics_" and ".png"
                           return name;
                         });

}  // namespace
}  // namespace kovril::test
