#include "rational/detention_report.h"

#include "project/numbers.h"

namespace kovril {

namespace {

PagedReportLayout detention_layout() {
  return PagedReportLayout{
      "       D E T E N T I O N   C O M P U T A T I O N S",
      {
          "MODIFIED RATIONAL METHOD:",
          "-------------------------",
          "   Volume = Time * Qin * 60 sec/min - 0.5 * Qout * (Time + Tc) * 60 sec/min",
          "   Time   = Storm duration (min)",
          "   Qin    = Peak runoff from storm (cfs)",
          "   Qout   = Maximum discharge (cfs)",
          "   Tc     = Time of concentration (min)",
          "",
      },
      {
          "    STORM         AVERAGE       MAXIMUM       REQUIRED",
          "   DURATION       INFLOW        RELEASE       DETENTION",
          "    (min)          (cfs)         (cfs)         (cu ft)",
          "   --------       -------       -------       ---------",
      },
      46,
  };
}

std::string hydrograph_line(float time, float flow) {
  std::string line = printed_number(time);
  advance_print_zone(line);
  return line + printed_number(flow) + "\r\n";
}

bool release_exceeds_inflow(const ModifiedRationalRow& row) { return row.release_rate > row.average_inflow; }

std::string table_line(const ModifiedRationalRow& row, std::string_view numbers) {
  std::string line(numbers);
  if (release_exceeds_inflow(row)) line += " X";
  return line;
}

}  // namespace

std::string detention_row_numbers(const ModifiedRationalRow& row, std::string_view duration_picture) {
  return number_picture(row.storm_duration, duration_picture) + number_picture(row.average_inflow, "###########.##") +
         number_picture(row.release_rate, "###########.##") +
         number_picture(row.required_detention, "#############.##");
}

std::string detention_table_line(const ModifiedRationalRow& row) { return table_line(row, detention_row_numbers(row)); }

DetentionReport::DetentionReport(const ReportTarget& target) : target_(target), report_(target, detention_layout()) {}

void DetentionReport::begin() {
  exceed_count_ = 0;
  report_.begin();
}

void DetentionReport::add_row(const ModifiedRationalRow& row) {
  if (counted_row_written(row)) report_.add_row(detention_table_line(row));
}

void DetentionReport::add_row(const ModifiedRationalRow& row, std::string_view numbers) {
  if (counted_row_written(row)) report_.add_row(table_line(row, numbers));
}

bool DetentionReport::counted_row_written(const ModifiedRationalRow& row) {
  exceed_count_ = release_exceeds_inflow(row) ? exceed_count_ + 1 : 0;
  return exceed_count_ < 4;
}

void DetentionReport::finish(const ModifiedRationalResult& result) {
  report_.add_end_line("");
  report_.add_end_line("  END OF COMPUTATIONS -- MAXIMUM VOLUME =" + number_picture(result.max_volume, "########.##") +
                       "; AT TIME =" + number_picture(result.max_volume_time, "#####"));
  report_.finish();
  target_.report_written = true;
}

std::string inflow_hydrograph_text(float tc, const ModifiedRationalResult& result) {
  return hydrograph_line(0, 0) + hydrograph_line(tc, result.max_volume_inflow) +
         hydrograph_line(result.max_volume_time, result.max_volume_inflow) +
         hydrograph_line(single(double(result.max_volume_time) + tc), 0);
}

void write_inflow_hydrograph_file(const std::string& name, float tc, const ModifiedRationalResult& result,
                                  MemoryFiles* memory) {
  OutputFile file = OutputFile::create(name, memory);
  file.write(inflow_hydrograph_text(tc, result));
  file.close();
}

}  // namespace kovril
