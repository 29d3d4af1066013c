// IDF sources: the equation, a PFDS file in the service's layout, and the
// durations of a curve file.

#include <gtest/gtest.h>

#include <cmath>

#include "hydrology/idf_source.h"
#include "hydrology/rainfall_distribution.h"

namespace kovril::hydrology {
namespace {

// The layout of a PFDS CSV download: header lines, the estimates by
// duration with a column per return period, then the confidence limits in
// the same layout (which are not read).
constexpr const char* pfds_depths =
    "Point precipitation frequency estimates (inches)\r\n"
    "NOAA Atlas 14 Volume 11 Version 2\r\n"
    "Data type: Precipitation depth\r\n"
    "Time series type: Partial duration\r\n"
    "Project area: Texas\r\n"
    "Location name (ESRI Maps): Test, Texas, USA\r\n"
    "Latitude: 29.7600 Degree\r\n"
    "Longitude: -95.3700 Degree\r\n"
    "\r\n"
    "PRECIPITATION FREQUENCY ESTIMATES\r\n"
    "by duration for ARI (years):, 1,2,5,10\r\n"
    "5-min:, 0.500,0.600,0.700,0.800\r\n"
    "10-min:, 0.800,0.950,1.10,1.25\r\n"
    "60-min:, 2.00,2.40,2.90,3.40\r\n"
    "2-hr:, 2.50,3.00,3.70,4.40\r\n"
    "24-day:, 20.0,22.0,25.0,28.0\r\n"
    "\r\n"
    "LOWER LIMIT OF 90% CONFIDENCE INTERVAL\r\n"
    "by duration for ARI (years):, 1,2,5,10\r\n"
    "5-min:, 0.400,0.500,0.600,0.700\r\n";

TEST(IdfSource, Atlas14DepthsBecomeIntensitiesLogLog) {
  const Atlas14Table table = parse_atlas14_pfds(pfds_depths);
  EXPECT_FALSE(table.intensity);
  EXPECT_FALSE(table.annual_maximum);
  EXPECT_EQ(table.return_periods, (std::vector<double>{1, 2, 5, 10}));
  EXPECT_EQ(table.durations, (std::vector<double>{5, 10, 60, 120, 24 * 1440}));
  // On a row: the depth over its hours. 0.8 in in 5 min is 9.6 in/hr.
  EXPECT_DOUBLE_EQ(table.intensity_at(10, 5), 9.6);
  EXPECT_DOUBLE_EQ(table.intensity_at(10, 60), 3.4);
  // Between rows, a straight line on log-log axes: at 30 min between
  // 10 min (7.5 in/hr) and 60 min (3.4 in/hr).
  const double slope = std::log(3.4 / 7.5) / std::log(6.0);
  EXPECT_NEAR(table.intensity_at(10, 30), 7.5 * std::pow(3.0, slope), 1e-12);
  EXPECT_THROW(table.intensity_at(25, 30), std::invalid_argument);
}

TEST(IdfSource, Atlas14IntensityAnnualMaximum) {
  const char* text =
      "Point precipitation frequency estimates (inches/hour)\n"
      "Data type: Precipitation intensity\n"
      "Time series type: Annual maximum\n"
      "by duration for AEP (1-in-N years):, 1/2,1/5,1/10\n"
      "5-min:, 6.0,7.2,8.4\n"
      "15-min:, 4.0,5.0,6.0\n";
  const Atlas14Table table = parse_atlas14_pfds(text);
  EXPECT_TRUE(table.intensity);
  EXPECT_TRUE(table.annual_maximum);
  EXPECT_EQ(table.return_periods, (std::vector<double>{2, 5, 10}));
  EXPECT_DOUBLE_EQ(table.intensity_at(5, 15), 5.0);
}

TEST(IdfSource, Atlas14Refusals) {
  struct Bad {
    const char* text;
    int line;
    const char* reason;
  };
  const Bad bad[] = {
      {"Time series type: Partial duration\nby duration for ARI (years):, 1\n5-min:, 1\n10-min:, 2\n", 0,
       "no line \"Data type: ...\": not a precipitation frequency file"},
      {"Data type: Precipitation depth\nTime series type: Partial duration\nby duration for ARI (years):, 1,2\n"
       "5-min:, 1\n", 4, "the row holds 1 values for 2 return periods"},
      {"Data type: Precipitation depth\nTime series type: Partial duration\nby duration for ARI (years):, 1\n"
       "10-min:, 1\n5-min:, 2\n", 5, "the durations do not rise"},
      {"Data type: Precipitation depth\nTime series type: Partial duration\nby duration for ARI (years):, 1\n"
       "5-min:, -1\n", 4, "\"-1\" is not a depth or intensity above 0"},
  };
  for (const Bad& b : bad) {
    try {
      parse_atlas14_pfds(b.text);
      ADD_FAILURE() << b.text;
    } catch (const SourceError& error) {
      EXPECT_EQ(error.line(), b.line) << b.text;
      EXPECT_EQ(error.reason(), b.reason) << b.text;
    }
  }
  EXPECT_EQ(duration_label_minutes("5-min:"), 5);
  EXPECT_EQ(duration_label_minutes("3-hr:"), 180);
  EXPECT_EQ(duration_label_minutes("2-day:"), 2880);
  EXPECT_EQ(duration_label_minutes("Latitude:"), 0);
}

TEST(IdfSource, CurveFileDurationsKeepTheLinesClose) {
  const IdfEquation houston{54.68, 6.96, 0.6623};
  EXPECT_DOUBLE_EQ(houston.intensity(15), 54.68 / std::pow(21.96, 0.6623));
  const CurvePoints points = curve_points([&](double t) { return houston.intensity(t); }, 5, 500, 0.005);
  EXPECT_EQ(points.durations.front(), 5);
  EXPECT_EQ(points.durations.back(), 500);
  EXPECT_EQ(points.durations[55], 60);  // every minute to 60
  EXPECT_EQ(points.durations[56], 65);  // every 5 beyond
  EXPECT_EQ(points.durations.size(), 56u + 88u);
  EXPECT_LE(points.worst_deviation, 0.005);
  EXPECT_GT(points.worst_deviation, 0);
  // A curve too sharp for 5-minute lines beyond 60 gets minutes there.
  const IdfEquation sharp{100, 0, 3};
  const CurvePoints fine = curve_points([&](double t) { return sharp.intensity(t); }, 5, 100, 0.005);
  EXPECT_EQ(fine.durations[56], 61);
}

}  // namespace
}  // namespace kovril::hydrology
