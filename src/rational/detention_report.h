#pragma once
// The detention computations report and the inflow hydrograph file of a
// modified rational run.

#include <string>
#include <string_view>

#include "rational/modified_rational.h"
#include "report/report_file.h"

namespace kovril {

// One table line: duration, inflow, release, volume, and " X" when the
// release exceeds the inflow.
std::string detention_table_line(const ModifiedRationalRow& row);
// The same without the " X", the duration through `duration_picture`.
std::string detention_row_numbers(const ModifiedRationalRow& row, std::string_view duration_picture = "###########");

class DetentionReport {
 public:
  explicit DetentionReport(const ReportTarget& target);

  void begin();
  // Of a run of rows whose release exceeds the inflow, only the first three
  // are written.
  void add_row(const ModifiedRationalRow& row);
  // The same with the row's detention_row_numbers already made.
  void add_row(const ModifiedRationalRow& row, std::string_view numbers);
  // Writes the end line, closes the file and marks the report as written.
  void finish(const ModifiedRationalResult& result);

  int exceed_count() const { return exceed_count_; }
  const ReportPages& pages() const { return report_.pages(); }

 private:
  // Counts the row into its run of rows whose release exceeds the inflow;
  // false once the run is past its third.
  bool counted_row_written(const ModifiedRationalRow& row);

  ReportTarget target_;
  PagedReport report_;
  int exceed_count_ = 0;
};

// The four-point hydrograph of the critical storm: (0, 0), (Tc, Q),
// (duration, Q), (duration + Tc, 0), one point a line in print zones.
std::string inflow_hydrograph_text(float tc, const ModifiedRationalResult& result);
// Creates the file `name` anew with that text (in `memory` when given).
void write_inflow_hydrograph_file(const std::string& name, float tc, const ModifiedRationalResult& result,
                                  MemoryFiles* memory = nullptr);

}  // namespace kovril
