#pragma once
// Rainfall intensity against duration from its sources: an IDF equation of
// a design manual, i = a / (t + b)^c (in/hr, t in minutes), or a NOAA
// Atlas 14 point precipitation-frequency table as the PFDS service writes
// it (NOAA Atlas 14, HDSC; its CSV download), with intensities between its
// durations interpolated log-log. And the whole-minute durations of a curve
// file on whose straight lines the source's intensity is kept within a
// tolerance.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kovril::hydrology {

struct IdfEquation {
  double a = 0, b = 0, c = 0;
  double intensity(double minutes) const;  // in/hr
};

struct Atlas14Table {
  bool intensity = false;           // the values are in/hr; else depths in inches
  bool annual_maximum = false;      // else the partial-duration series
  std::vector<double> return_periods;  // years, the columns
  std::vector<double> durations;       // min, the rows, rising
  std::vector<std::vector<double>> values;  // [row][column]
  // The intensity, in/hr, of the column of `years` at `minutes`: log-log
  // between the rows, the end rows' lines extended. Throws
  // std::invalid_argument when no column has that return period.
  double intensity_at(double years, double minutes) const;
  bool has_return_period(double years) const;
};

// Reads the first table of estimates of a PFDS CSV file: the header lines
// ("Data type: Precipitation depth" or "...intensity", "Time series type:
// Partial duration" or "Annual maximum"), the row "by duration for ARI
// (years):, 1,2,5,..." (or for AEP, "1/2,1/5,..."), a row per duration
// "5-min:, ..." to "60-day:, ...". Throws SourceError (rainfall_distribution.h).
Atlas14Table parse_atlas14_pfds(std::string_view text);

// The duration of a row label, min: "5-min:" 5, "2-hr:" 120, "2-day:"
// 2880; 0 for a text that is none.
double duration_label_minutes(std::string_view label);

struct CurvePoints {
  std::vector<int> durations;     // min, whole
  std::vector<double> intensities;  // in/hr
  double worst_deviation = 0;     // the largest |line - source| / source between the points
  double worst_at = 0;            // min, where it is
};

// Whole-minute durations from `first` to `last`: every minute to 60, every
// 5 to `last`, each 5-minute interval whose straight line strays more than
// `tolerance` (relative) from `source` split into minutes. The deviation is
// measured at every tenth of a minute.
CurvePoints curve_points(const std::function<double(double)>& source, int first, int last, double tolerance);

}  // namespace kovril::hydrology
