#include "drainage/drainage_report.h"

#include "project/numbers.h"
#include "report/report_file.h"

namespace kovril {

namespace {

std::string with(std::string_view label, double value, std::string_view picture, std::string_view unit = "") {
  return std::string(label) + number_picture(value, picture) + std::string(unit);
}

}  // namespace

std::string curve_label(std::string_view description) {
  const std::string_view first = description.substr(0, 14);
  return std::string(14 - first.size(), ' ') + std::string(first);
}

void DrainageReport::begin() {
  file_ = OutputFile::create(target_.file_name, target_.memory);

  const FlowInputs& in = drainage_.flow_inputs;
  write_page_header(target_, file_, "                    D R A I N A G E   R E P O R T", false, false);
  line("INPUT/OUTPUT FILENAMES:");
  line("-----------------------");
  line("   Report output filename:            " + trim(target_.inputs.report_file));
  line("   Intensity/duration curve filename: " + trim(target_.inputs.id_curve_file(1)));
  line("");
  line("");
  line("DRAINAGE BASIN CHARACTERISTICS:");
  line("-------------------------------");
  line(with("   Drainage area =", in.area_ac, "####.##", " acres"));
  line(with("   Length of overland flow =", in.overland_length_ft, "#####.#", " feet"));
  line(with("   Average overland slope = ", in.overland_slope_pct, "##.##", "%"));
  line(with("   Existing runoff coefficient =  ", in.c_existing, "#.##"));
  line(with("   Developed runoff coefficient = ", in.c_developed, "#.##"));
  line("");
  line("");
  line("CHANNEL CHARACTERISTICS:");
  line("------------------------");
  line(with("   Length of channel flow =", in.channel_length_ft, "#####.#", " feet"));
  line(with("   Average channel slope =", in.channel_slope, "##.####", " ft/ft"));
  line(with("   Average channel width =", in.channel_width_ft, "####.#", " feet"));
  line(with("   Average channel depth =", in.channel_depth_ft, "###.##", " feet"));
  line(with("   Manning's \"n\" value =", in.manning_n, "##.###"));
  line(with("   Average channel velocity =", drainage_.flow_results.channel_velocity, "###.##", " ft/sec"));
  line("");
  line("");
  line("FLOW COMPUTATIONS:");
  line("------------------");
  line("   Q = C * i * A (Runoff in cfs)");
  line("   C = Average runoff coffecient");
  line("   i = Average rainfall intensity (in/hr)");
  line("   A = Drainage area (ac)");
  line("");
  line("                   EXISTING   DEVELOPED   EXISTING  DEVELOPED    RUNOFF");
  line("                   INTENSITY  INTENSITY    RUNOFF    RUNOFF     INCREASE");
  line("      DESCRIPTION   (in/hr)    (in/hr)     (cfs)      (cfs)      (cfs)");
  line("      -----------  ---------  ---------   --------  ---------   --------");
}

std::string flow_table_row(const CurveFlow& flow) {
  std::string row = curve_label(flow.description);
  for (double value : {double(flow.intensity_existing), double(flow.intensity_developed),
                       double(flow.runoff_existing), double(flow.runoff_developed),
                       double(flow.runoff_developed) - flow.runoff_existing})
    row += number_picture(value, "########.##");
  return row;
}

void DrainageReport::write_flow_line(const CurveFlow& flow) { line("   " + flow_table_row(flow)); }

void DrainageReport::write_toc_page() {
  const FlowResults& r = drainage_.flow_results;
  write_page_header(target_, file_, "              T I M E   O F   C O N C E N T R A T I O N", true, false);
  line("TIME OF CONCENTRATION (OVERLAND FLOW):");
  line("--------------------------------------");
  line("         1.8 * (1.1 - C) * L^0.5");
  line("   To =  -----------------------");
  line("                 S^0.33");
  line("   C  = Average runoff cofficient");
  line("   L  = Length of basin (ft)");
  line("   S  = Average basin slope (%)");
  line("");
  line(with("   Existing time of concentration =", r.overland_time_existing, "#####.#", " minutes"));
  line(with("   Developed time of concentration =", r.overland_time_developed, "####.#", " minutes"));
  line("");
  line("");
  line("TIME OF TRAVEL (CHANNEL FLOW):");
  line("------------------------------");
  line("         L");
  line("   Tt = ---");
  line("         V ");
  line("   L  = Length of channel");
  line("   V  = Average channel velocity");
  line("");
  line(with("   Time of travel =", r.travel_time, "####.#", " minutes"));
  line("");
  line("");
  line("TOTAL TIME OF CONCENTRATION:");
  line("----------------------------");
  line("   Tc = To + Tt");
  line("");
  line(with("   Existing time of concentration =", r.tc_existing, "#####.#", " minutes"));
  line(with("   Developed time of concentration =", r.tc_developed, "####.#", " minutes"));
}

void DrainageReport::area_block(const AreaTable& table, const char* title, const char* rule, float coefficient) {
  line(title);
  line(rule);
  line("");
  line("     DESCRIPTION                              AREA (ac)      C  ");
  line("     -----------                              ---------    -----");
  float total = 0;  // ac, over every shown row as the table's Accept sums it
  for (int k = 1; k <= table.row_count; ++k) total = single(total + text_value(table.row(k).area));
  for (int k = 1; k < table.row_count; ++k) {
    const AreaRow& row = table.row(k);
    line("     " + row.description + " " + row.area + "    " + row.c);
  }
  line("");
  line(with("     TOTAL AREA =", total, "####.##") + " ACRES; AVERAGE RUNOFF COEFFICIENT =" +
       number_picture(coefficient, "##.##"));
}

void DrainageReport::write_composite_page() {
  const ProjectInputs& in = target_.inputs;
  write_page_header(target_, file_, "       C O M P O S I T E   R U N O F F   C O E F I C I E N T S", true, false);
  if (in.pre_areas.row_count > 1) {
    area_block(in.pre_areas, "PREDEVELOPMENT AREAS:", "---------------------", drainage_.flow_inputs.c_existing);
    line("");
    line("");
  }
  if (in.post_areas.row_count > 1)
    area_block(in.post_areas, "POSTDEVELOPMENT AREAS:", "----------------------", drainage_.flow_inputs.c_developed);
}

}  // namespace kovril
