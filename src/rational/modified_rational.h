#pragma once
// Basin sizing by the modified rational method over every whole-minute storm
// duration from the time of concentration to the curve's last duration.

#include <functional>
#include <string>
#include <string_view>

#include "drainage/id_curve.h"
#include "report/report_file.h"

namespace kovril {

struct RationalInputs {
  float tc = 0;    // time of concentration, min
  float qout = 0;  // maximum release rate, cfs
  float area = 0;  // ac
  float c = 0;     // runoff coefficient
};

struct ModifiedRationalRow {
  float storm_duration = 0;      // t, min
  float average_inflow = 0;      // Qin = C i(t) A, cfs
  float release_rate = 0;        // Qout, cfs
  float required_detention = 0;  // V, cu ft
};

struct ModifiedRationalResult {
  float max_volume = 0;         // cu ft
  float max_volume_time = 0;    // min
  float max_volume_inflow = 0;  // cfs
};

// The inflow hydrograph form's texts as the numbers of a run: the time of
// concentration, the release rate, the drainage area and the postdevelopment
// coefficient (text values, 0 without a number).
RationalInputs take_rational_inputs(const ProjectInputs& inputs);


// For t = floor(Tc), floor(Tc) + 1, ... up to the curve's last duration:
// Qin = C x i(t) x A and V = t x Qin x 60 - (t + Tc) x 0.5 x Qout x 60, the
// factor 60 turning minutes into seconds (the modified rational method of
// FHWA HEC-22, 3rd ed., 2009, chapter 8). Each row goes to `on_row` as
// it is made. The maximum is the largest positive V of a row whose inflow
// exceeds the release rate, the earliest of equal volumes.
ModifiedRationalResult compute_modified_rational(const RationalInputs& in, const IdCurve& curve,
                                                 const std::function<void(const ModifiedRationalRow&)>& on_row);

// What a run hands on as it goes, in this order: the curve file about to be
// opened and then read, the report begun, each row with the report's text
// of its numbers, detention_row_numbers (before the report gets it), the result once the rows are done and again once the report is
// finished; the hydrograph file is written after that.
class RationalSink {
 public:
  virtual ~RationalSink() = default;
  virtual void opening_file(const std::string& /*name*/) {}
  virtual void file_read() {}
  virtual void report_begun() {}
  virtual void row(const ModifiedRationalRow& /*row*/, std::string_view /*numbers*/) {}
  virtual void rows_done(const ModifiedRationalResult& /*result*/) {}
  virtual void report_done(const ModifiedRationalResult& /*result*/) {}
};

// The whole run of the inflow hydrograph form: reads the curve `curve_file`,
// writes the detention computations report into `report` and the four-point
// hydrograph of the critical storm into `hydrograph_file`, and refreshes
// the numeric copy of the release rate in `inputs`. A curve found in `read`
// is taken from there.
ModifiedRationalResult run_modified_rational(ProjectInputs& inputs, const std::string& curve_file,
                                             const std::string& hydrograph_file, const ReportTarget& report,
                                             RationalSink& sink, const CurvesRead& read = CurvesRead{});

}  // namespace kovril
