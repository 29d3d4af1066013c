// Where the plots put their lines and texts, pixel by pixel.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "graphics/plot_fixture.h"
#include "project/numbers.h"

namespace kovril::test {
namespace {

// Three records: the first at about time 0 as a run from time 0 records
// it, the peak of 20 cfs, then back to 0.
RoutingResults small_run(float outflow_peak = 10) {
  return results_of({{0.01f, 10, 0.5f, 0, 100},
                     {10, 20, 1, outflow_peak, 400},
                     {20, 0, 0.2f, outflow_peak / 2, 50}});
}

struct PixelRun {
  int start, end;
  bool operator==(const PixelRun&) const = default;
};

// The runs of `colour` along row y.
std::vector<PixelRun> runs_of(const GraphicsScreen& screen, int y, int colour) {
  std::vector<PixelRun> runs;
  for (int x = 0; x < screen.width(); ++x) {
    if (screen.pixel(x, y) != colour) continue;
    if (!runs.empty() && runs.back().end == x - 1) {
      runs.back().end = x;
    } else {
      runs.push_back({x, x});
    }
  }
  return runs;
}

TEST_F(PlotTest, FrameCornersOnEgaAndCga) {
  struct Case {
    float display;
    int top, bottom, colour;
  };
  for (const Case& c : {Case{1, 20, 300, 7}, Case{2, 20, 300, 15}, Case{3, 11, 171, 15}}) {
    plot(1, c.display, small_run());
    EXPECT_EQ(row(c.top, 79, 631), "0" + std::string(551, "0123456789abcdef"[c.colour]) + "0") << c.display;
    // The upper parts of the sides: lower down the first curve line and the
    // last hatch line run along them.
    EXPECT_EQ(column(80, c.top - 1, c.top + 100), "0" + std::string(101, "0123456789abcdef"[c.colour])) << c.display;
    EXPECT_EQ(column(630, c.top, c.top + 100), std::string(101, "0123456789abcdef"[c.colour])) << c.display;
    EXPECT_EQ(screen.pixel(630, c.bottom + 1), 0);
    // The bottom edge, apart from where the curve leaves the corner.
    EXPECT_EQ(row(c.bottom, 100, 630), std::string(531, "0123456789abcdef"[c.colour])) << c.display;
  }
}

TEST_F(PlotTest, FirstRecordAtX81AndValueZeroAtY299) {
  plot(2, 1, small_run());
  // Inflow 10 of 20 is 129 pixels above the value base (259 * 10 / 20 =
  // 129.5): the hatch from 299 up to 170, where the curve to the next record
  // starts.
  EXPECT_EQ(column(81, 169, 300), "09" + std::string(129, '3') + "7");
  // The curve comes from the corner: (80, 300) to (81, 170).
  EXPECT_EQ(screen.pixel(80, 300), 9);
  // The last record, inflow 0 at time 20, is a hatch of one pixel on the
  // value base, on the frame's right side (floor(20 * 549 / 19.99) + 81 = 630).
  EXPECT_EQ(column(630, 298, 300), "737");
}

// A run keeps the records past its own that a longer run before it made,
// and the largest-value index of that run when none of its records
// qualifies (route_test works such a pair of runs by hand): the plot's scale
// then stands on the stale record, its first labels on record 1 even after
// a run of none, its last time on the run's own last record, or 0.
TEST_F(PlotTest, AfterAShorterRunTheScaleAndTheFirstLabelsReadStaleRecords) {
  RoutingResults longer = results_of({{0.01f, 10, 0.5f, 0, 100},
                                      {10, 20, 1, 10, 400},
                                      {20, 0, 0.2f, 5, 50},
                                      {30, 0, 0.1f, 2, 900}});
  ASSERT_EQ(longer.max_volume_index, std::optional<std::size_t>(3));
  struct Case {
    const char* what;
    std::vector<RoutingRecord> records;  // of the shorter run, all below 0
    std::string first_time, last_time, first_volume;
  };
  const Case cases[] = {
      {"two records", {{0.01f, 0, 0, 1, -0.6f}, {10, 0, 0, 1, -60}}, "     0", "    10", "     -0.6"},
      {"no records", {}, "     0", "     0", "    100.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoutingResults results = longer;
    results.count = c.records.size();
    std::copy(c.records.begin(), c.records.end(), results.records.begin());
    plot(1, 1, results);
    EXPECT_EQ(text(4, 1, 9), "    900.0") << "the scale of the stale largest volume";
    EXPECT_EQ(text(23, 6, 6), c.first_time);
    EXPECT_EQ(text(23, 75, 6), c.last_time);
    EXPECT_EQ(text(22, 1, 9), c.first_volume);
  }
}

TEST_F(PlotTest, ValueBaseOnCgaIsLine171) {
  plot(2, 3, small_run());
  // 299 / 1.75 rounds to 171, the frame's bottom; 170 / 1.75 to 97.
  EXPECT_EQ(column(81, 96, 172), "0" + std::string(75, 'f') + "0");
  EXPECT_EQ(screen.pixel(81, 97), 15);
}

TEST_F(PlotTest, ReleaseLineIs22DashesWithItsLabel) {
  struct Case {
    float display;
    float release;
    int y, label_row;
  };
  // 259 / 20 = 12.95 pixels a cfs: 5 cfs is floor(64.75) = 64 pixels up, y 235,
  // and 235 / 14.6 = 16.1 is row 16; 14.5 cfs is 187 up, y 112, row 7.7 -> 8.
  const Case cases[] = {{1, 5, 235, 16}, {1, 14.5f, 112, 8}, {3, 5, 134, 16}};
  for (const Case& c : cases) {
    ctx.inputs.max_release_rate_value = c.release;
    plot(4, c.display, small_run());
    const int dash_colour = c.display == 1 ? 14 : 15;
    std::vector<PixelRun> dashes;
    for (const PixelRun& run : runs_of(screen, c.y, dash_colour))
      if (run.end - run.start >= 10) dashes.push_back(run);  // not the hatch lines crossing
    ASSERT_EQ(dashes.size(), 22u) << c.release << " on " << c.display;
    for (std::size_t i = 0; i < dashes.size(); ++i) {
      const int start = 83 + 25 * static_cast<int>(i);
      if (c.display == 1) {
        EXPECT_EQ(dashes[i], (PixelRun{start, start + 19})) << i;
      }
    }
    EXPECT_EQ(dashes.back().start, 608);
    EXPECT_EQ(text(c.label_row, 12, 20), "Max. Release =" + number_picture(c.release, "####.#")) << c.release;
    EXPECT_EQ(screen.text_at(c.label_row, 12).colour, dash_colour);
  }
}

TEST_F(PlotTest, NoReleaseLineForAReleaseOfZeroOrBelow) {
  for (float release : {0.0f, -3.0f}) {
    ctx.inputs.max_release_rate_value = release;
    plot(4, 1, small_run());
    for (std::uint8_t p : screen.pixels()) ASSERT_NE(p, 14) << release;
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(text(r, 12, 4).find("Max"), std::string::npos) << r;
  }
}

TEST_F(PlotTest, OutflowPeakLabelRowFollowsTheShareOfTheInflowPeak) {
  struct Case {
    float outflow_peak;
    int row;
  };
  // floor((20 - out) / 20 * 17) + 5
  for (const Case& c : {Case{10, 13}, Case{20, 5}, Case{4, 18}, Case{2, 20}}) {
    plot(4, 1, small_run(c.outflow_peak));
    EXPECT_EQ(text(c.row, 1, 9), number_picture(c.outflow_peak, "#######.#")) << c.outflow_peak;
    EXPECT_EQ(screen.text_at(c.row, 9).colour, 6);
    EXPECT_EQ(text(4, 1, 9), "     20.0");  // the inflow peak, above it
  }
}

TEST_F(PlotTest, TextsOfEachGraph) {
  struct Case {
    int item;
    const char* title;
    const char* letters;
    int letters_row;
    const char* scale_label;
    const char* first_label;
  };
  const Case cases[] = {
      {1, "T I M E / S T O R A G E   G R A P H", "STORAGE", 8, "    400.0", "    100.0"},
      {2, "T I M E / I N F L O W   G R A P H", "INFLOW", 8, "     20.0", "     10.0"},
      {3, "T I M E / O U T F L O W   G R A P H", "OUTFLOW", 8, "     10.0", "      0.0"},
      {4, "I N F L O W  &  O U T F L O W   G R A P H", "FLOW", 9, "     20.0", "     10.0"},
  };
  ctx.inputs.job_description = "POND" + std::string(36, ' ');
  for (const Case& c : cases) {
    plot(c.item, 1, small_run());
    const std::string title = c.title;
    EXPECT_EQ(text(1, 11, static_cast<int>(title.size())), title);
    EXPECT_EQ(screen.text_at(1, 11).colour, 15);
    EXPECT_EQ(text(1, 10, 1), " ");
    EXPECT_EQ(text(24, 40, 7), "T I M E");
    const std::string letters = c.letters;
    for (std::size_t i = 0; i < letters.size(); ++i)
      EXPECT_EQ(screen.text_at(c.letters_row + static_cast<int>(i), 1), (GraphicsText{static_cast<std::uint8_t>(letters[i]), 15}))
          << c.item << " letter " << i;
    EXPECT_EQ(screen.text_at(c.letters_row + static_cast<int>(letters.size()), 1).ch, ' ') << c.item;
    EXPECT_EQ(text(4, 1, 9), c.scale_label) << c.item;
    EXPECT_EQ(text(22, 1, 9), c.first_label) << c.item;
    EXPECT_EQ(text(23, 6, 6), "     0");
    EXPECT_EQ(text(23, 75, 6), "    20");
    EXPECT_EQ(screen.text_at(23, 80).colour, 6);
    EXPECT_EQ(text(25, 1, 80), std::string(6, ' ') + "JOB DESCRIPTION: POND" + std::string(36, ' ') +
                                   " DATE: 12-21-2026");
    EXPECT_EQ(screen.text_at(25, 7).colour, 7);
    EXPECT_EQ(screen.text_at(25, 24).colour, 15);
    EXPECT_EQ(screen.text_at(25, 65).colour, 7);
    EXPECT_EQ(screen.text_at(25, 80).colour, 15);
  }
}

TEST_F(PlotTest, TwoColourScreensUseOneForeground) {
  ctx.inputs.max_release_rate_value = 5;
  for (float display : {2.0f, 3.0f}) {
    plot(4, display, small_run());
    for (std::uint8_t p : screen.pixels()) ASSERT_TRUE(p == 0 || p == 15) << display;
    EXPECT_EQ(screen.text_at(1, 11).colour, 15);
  }
}

TEST_F(PlotTest, ADisplayChoiceOutsideOneToThreeIsDrawnAsEga) {
  for (float display : {0.0f, 4.0f, 2.5f}) {
    plot(4, display, small_run());
    EXPECT_EQ(screen.mode(), GraphicsMode::Ega) << display;
    EXPECT_EQ(screen.pixel(630, 20), 7);
  }
}

TEST_F(PlotTest, AGraphChoiceOutsideOneToFourIsKeptInTheTable) {
  plot(9, 1, small_run());
  EXPECT_EQ(text(1, 11, 9), "I N F L O");
  plot(0, 1, small_run());
  EXPECT_EQ(text(1, 11, 11), "T I M E / S");
}

TEST_F(PlotTest, DrawingArmsGraphicsAndAfterTheKeyGeneral) {
  fake.keyboard.watch(fake.graphics);
  plot(1, 1, small_run());
  ASSERT_EQ(fake.keyboard.graphics_screens.size(), 1u);
  EXPECT_EQ(fake.keyboard.graphics_screens[0].mode(), GraphicsMode::Ega);
  EXPECT_EQ(ctx.shell.armed_trap, ErrorTrap::General);
  EXPECT_EQ(screen.mode(), GraphicsMode::Ega);  // the menu goes back to text
  EXPECT_EQ(fake.keyboard.remaining(), 0u);
}

}  // namespace
}  // namespace kovril::test
