#include "routing/hydrograph_report.h"

#include <array>

#include "project/numbers.h"

namespace kovril {

namespace {

PagedReportLayout hydrograph_layout(const ProjectInputs& in) {
  return PagedReportLayout{
      "         D E T E N T I O N   H Y D R O G R A P H",
      {
          "INPUT/OUTPUT FILENAMES:",
          "-----------------------",
          "   Inflow hydrograph filename:        " + trim(in.hydrograph_file),
          "   Stage/storage curve filename:      " + trim(in.stage_storage_file),
          "   Stage/discharge curve filename:    " + trim(in.stage_discharge_file),
          "",
      },
      {
          "   TIME      INFLOW      STAGE    OUTFLOW      VOLUME",
          "   (min)     (cfs)       (ft)      (cfs)       (cu ft)",
          "   -----     ------      -----    -------      -------",
      },
      47,
  };
}

}  // namespace

void write_hydrograph_table_line(std::string& line, const RoutingRecord& r) {
  static constexpr NumberPicture time("########"), flow("########.##"), volume("##########.##");
  // The five fields made in one buffer, each with its room, and copied once.
  std::array<char, picture_room(time) + 3 * picture_room(flow) + picture_room(volume)> text;
  char* at = write_number_picture(text.data(), r.time, time);
  at = write_number_picture(at, r.inflow, flow);
  at = write_number_picture(at, r.stage, flow);
  at = write_number_picture(at, r.outflow, flow);
  at = write_number_picture(at, r.volume, volume);
  line.assign(text.data(), at);
}

std::string hydrograph_table_line(const RoutingRecord& record) {
  std::string line;
  write_hydrograph_table_line(line, record);
  return line;
}

DetentionHydrographReport::DetentionHydrographReport(const ReportTarget& target)
    : report_(target, hydrograph_layout(target.inputs)) {}

void DetentionHydrographReport::begin() { report_.begin(); }

void DetentionHydrographReport::add_row(const RoutingRecord& record) { add_line(hydrograph_table_line(record)); }

void DetentionHydrographReport::add_line(std::string_view table_line) { report_.add_row(table_line); }

void DetentionHydrographReport::finish(float max_volume, float at_time) {
  report_.add_end_line("");
  report_.add_end_line("END OF SIMULATION -- MAXIMUM VOLUME =" + number_picture(max_volume, "########.##") +
                       "; AT TIME =" + number_picture(at_time, "#####"));
  report_.finish();
}

}  // namespace kovril
