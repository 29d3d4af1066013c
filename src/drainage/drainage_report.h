#pragma once
// The drainage report: the first report of the report output file, written
// while the flows are computed.

#include <string>
#include <string_view>

#include "drainage/drainage_state.h"
#include "platform/files.h"
#include "report/report_file.h"

namespace kovril {

// A curve's description as its table row shows it: the first 14 characters,
// right-aligned in 14 columns.
std::string curve_label(std::string_view description);

// A curve's row of the flow table, on the screen and in the report: its label
// and the two intensities, the two peak flows and their increase.
std::string flow_table_row(const CurveFlow& flow);

class DrainageReport {
 public:
  DrainageReport(const ReportTarget& target, const DrainageState& drainage) : target_(target), drainage_(drainage) {}

  // Creates the report file anew, whatever was written before, and writes
  // page 1 up to the heads of the flow table.
  void begin();
  void write_flow_line(const CurveFlow& flow);
  void write_toc_page();
  // The land-use tables behind the coefficients; for tables with filled rows.
  void write_composite_page();
  void close() { file_.close(); }

 private:
  void line(std::string_view text) { file_.write_line(text); }
  void area_block(const AreaTable& table, const char* title, const char* rule, float coefficient);

  ReportTarget target_;
  const DrainageState& drainage_;
  OutputFile file_;
};

}  // namespace kovril
