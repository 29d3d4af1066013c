#include "batch/result_tables.h"

#include <utility>

#include "output/csv.h"
#include "project/numbers.h"

namespace kovril {

std::string flows_csv(const ProjectRun& run) {
  CsvTable table({"description", "existing intensity (in/hr)", "developed intensity (in/hr)",
                  "existing runoff (cfs)", "developed runoff (cfs)", "runoff increase (cfs)"});
  for (const CurveFlow& f : run.flows)
    table.add_row({f.description, shortest_number(f.intensity_existing), shortest_number(f.intensity_developed),
                   shortest_number(f.runoff_existing), shortest_number(f.runoff_developed),
                   shortest_number(single(double(f.runoff_developed) - f.runoff_existing))});
  return table.text();
}

std::string rational_csv(const ProjectRun& run) {
  CsvTable table({"storm duration (min)", "average inflow (cfs)", "release rate (cfs)", "required detention (cu ft)",
                  "release exceeds inflow"});
  if (run.rational)
    for (const ModifiedRationalRow& r : run.rational->rows)
      table.add_row({shortest_number(r.storm_duration), shortest_number(r.average_inflow),
                     shortest_number(r.release_rate), shortest_number(r.required_detention),
                     r.release_rate > r.average_inflow ? "X" : ""});
  return table.text();
}

std::string routing_csv(const ProjectRun& run) {
  CsvTable table({"time (min)", "inflow (cfs)", "stage (ft)", "outflow (cfs)", "volume (cu ft)"});
  if (run.routing) {
    const auto& records = run.routing->results().current();
    table.reserve_number_rows(records.size());
    for (const RoutingRecord& r : records) table.add_number_row({r.time, r.inflow, r.stage, r.outflow, r.volume});
  }
  return std::move(table).text();
}

}  // namespace kovril

namespace kovril {

std::string storms_csv(const ProjectRun& run) {
  CsvTable table({"storm", "existing peak (cfs)", "developed peak (cfs)", "required storage (cu ft)",
                  "storm duration (min)", "routed peak outflow (cfs)", "peak stage (ft)", "check"});
  for (const StormRun& s : run.storms)
    table.add_row({s.description, shortest_number(s.existing_peak), shortest_number(s.developed_peak),
                   shortest_number(s.sizing.max_volume), shortest_number(s.sizing.max_volume_time),
                   shortest_number(s.peak_outflow), shortest_number(s.peak_stage), s.pass() ? "PASS" : "FAIL"});
  return table.text();
}

std::string drain_csv(const ProjectRun& run) {
  CsvTable table({"time (min)", "stage (ft)", "outflow (cfs)", "volume (cu ft)"});
  if (run.drain) {
    table.reserve_number_rows(run.drain->records.size());
    for (const RoutingRecord& r : run.drain->records) table.add_number_row({r.time, r.stage, r.outflow, r.volume});
  }
  return std::move(table).text();
}

}  // namespace kovril
