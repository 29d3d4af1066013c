#include "rational/modified_rational.h"

#include <cmath>

#include "project/numbers.h"
#include "rational/detention_report.h"

namespace kovril {

namespace {

constexpr float seconds_per_minute = 60;
constexpr float half = 0.5f;

// Every whole number from -2^24 to 2^24 is a single, so that adding 1 to it
// gives the next; beyond -2^24 the sum rounds back on some of them. The
// durations count up from the floor of Tc a minute at a time: a Tc below
// -2^24 is refused (run-time error 6) rather than swept for ever.
constexpr float lowest_counted_minute = -16777216;  // -2^24

void check_duration_count(float first, float last) {
  if (first <= last && first < lowest_counted_minute)
    throw RunTimeError(ErrorCode::Overflow, "the time of concentration, " + number_text(first) +
                                                " min, is too far below 0 for the storm durations to count up from it");
}

}  // namespace

RationalInputs take_rational_inputs(const ProjectInputs& inputs) {
  const auto value = [](const std::string& text) { return single(text_value(text)); };
  return RationalInputs{value(inputs.time_of_concentration), value(inputs.max_release_rate),
                        value(inputs.drainage_area), value(inputs.post_runoff_coefficient)};
}

ModifiedRationalResult compute_modified_rational(const RationalInputs& in, const IdCurve& curve,
                                                 const std::function<void(const ModifiedRationalRow&)>& on_row) {
  ModifiedRationalResult result;
  const float last = curve.last_duration;
  check_duration_count(std::floor(in.tc), last);
  for (float t = std::floor(in.tc); t <= last; t = single(double(t) + 1)) {
    ModifiedRationalRow row;
    row.storm_duration = t;
    row.release_rate = in.qout;
    const float i = intensity_at(curve, t);  // in/hr
    row.average_inflow = single(double(in.c) * i * in.area);
    row.required_detention =
        single(double(t) * row.average_inflow * seconds_per_minute -
               (double(t) + in.tc) * half * in.qout * seconds_per_minute);
    if (row.required_detention > result.max_volume && row.average_inflow > in.qout)
      result = ModifiedRationalResult{row.required_detention, t, row.average_inflow};
    on_row(row);
  }
  return result;
}

ModifiedRationalResult run_modified_rational(ProjectInputs& inputs, const std::string& curve_file,
                                             const std::string& hydrograph_file, const ReportTarget& report_target,
                                             RationalSink& sink, const CurvesRead& read) {
  sink.opening_file(curve_file);
  const IdCurve curve = read.curve(curve_file);
  sink.file_read();
  DetentionReport report(report_target);
  report.begin();
  sink.report_begun();

  const RationalInputs in = take_rational_inputs(inputs);
  inputs.max_release_rate_value = in.qout;
  const ModifiedRationalResult result = compute_modified_rational(in, curve, [&](const ModifiedRationalRow& row) {
    // One text for the screen and the report.
    const std::string numbers = detention_row_numbers(row);
    sink.row(row, numbers);
    report.add_row(row, numbers);
  });
  sink.rows_done(result);
  report.finish(result);
  sink.report_done(result);
  write_inflow_hydrograph_file(hydrograph_file, in.tc, result, report_target.memory);
  return result;
}

}  // namespace kovril
