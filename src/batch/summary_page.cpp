#include "batch/summary_page.h"

#include <cstdio>

#include "batch/figures.h"
#include "batch/page_flow.h"
#include "batch/report_text_pages.h"
#include "batch/run_summary.h"
#include "drainage/flows.h"

namespace kovril {

namespace {

constexpr Colour warning_orange{0.75, 0.40, 0.0};
constexpr Colour note_grey{0.35, 0.35, 0.35};
constexpr double text_width = page_width - 2 * margin;

using Row = std::vector<std::string>;

// A value as the program reads and computes with it, with its leading 0.
std::string plain(float value) {
  std::string text = trim(number_text(value));
  if (text.starts_with('.')) text.insert(0, "0");
  if (text.starts_with("-.")) text.insert(1, "0");
  return text;
}

std::string given(const std::string& text) { return is_blank(text) ? "not given" : plain(single(text_value(text))); }
std::string name(const std::string& text) { return is_blank(text) ? "not given" : utf8_of_cp437(trim(text)); }

std::string two_digits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

void project_block(PageFlow& flow, const ProjectRun& run, const DateTime& when) {
  flow.title("Detention basin design report", 16);
  if (!is_blank(run.inputs.job_description)) flow.title(utf8_of_cp437(trim(run.inputs.job_description)), 12);
  flow.space(4);
  flow.paragraph("Project file: " + utf8_of_cp437(run.places.project));
  flow.paragraph("Run on " + two_digits(when.month) + "-" + two_digits(when.day) + "-" + std::to_string(when.year) +
                 " at " + two_digits(when.hour) + ":" + two_digits(when.minute) + ":" + two_digits(when.second) +
                 " by KOVRIL v" KOVRIL_VERSION " (kovril-batch); the report file " + name(run.inputs.report_file) +
                 " follows the figures, page by page as written.");
}

// `items` in two halves side by side, the columns repeated.
Table side_by_side(const std::vector<Column>& columns, const std::vector<Row>& items) {
  Table table{columns, {}};
  table.columns.insert(table.columns.end(), columns.begin(), columns.end());
  const std::size_t half = (items.size() + 1) / 2;
  for (std::size_t k = 0; k < half; ++k) {
    Row row = items[k];
    row.resize(columns.size());
    if (k + half < items.size()) row.insert(row.end(), items[k + half].begin(), items[k + half].end());
    table.rows.push_back(row);
  }
  return table;
}

void inputs_block(PageFlow& flow, const ProjectInputs& in) {
  flow.heading("Inputs");
  const FlowInputs f = take_flow_inputs(in);
  const auto value = [](float v) { return plain(v); };
  const std::vector<Row> items = {
      {"Drainage area", value(f.area_ac), "ac"},
      {"Runoff coefficient, existing", value(f.c_existing), "-"},
      {"Runoff coefficient, developed", value(f.c_developed), "-"},
      {"Overland flow length", value(f.overland_length_ft), "ft"},
      {"Overland slope", value(f.overland_slope_pct), "%"},
      {"Channel length", value(f.channel_length_ft), "ft"},
      {"Channel slope", value(f.channel_slope), "ft/ft"},
      {"Channel width", value(f.channel_width_ft), "ft"},
      {"Channel depth", value(f.channel_depth_ft), "ft"},
      {"Manning's n", value(f.manning_n), "-"},
      {"Time of concentration (inflow)", given(in.time_of_concentration), "min"},
      {"Maximum release rate", given(in.max_release_rate), "cfs"},
      {"Printout interval", plain(in.printout_interval), "min"},
  };
  flow.table(side_by_side({{"Quantity", 166}, {"Value", 56, Align::Right}, {"Unit", 30}}, items));
  flow.space(6);
  std::vector<Row> files;
  for (const std::string& curve : listed_curve_files(in)) files.push_back({"Intensity/duration curve", name(curve)});
  files.push_back({"Inflow hydrograph", name(in.hydrograph_file)});
  files.push_back({"Stage/storage table", name(in.stage_storage_file)});
  files.push_back({"Stage/discharge table", name(in.stage_discharge_file)});
  files.push_back({"Report output", name(in.report_file)});
  flow.table(side_by_side({{"File", 122}, {"Name", 130}}, files));
  for (const auto& [title, areas] : {std::pair{"Predevelopment land use", &in.pre_areas},
                                     std::pair{"Postdevelopment land use", &in.post_areas}}) {
    if (areas->row_count < 2) continue;
    flow.space(6);
    Table table{{{title, 300}, {"Area (ac)", 80, Align::Right}, {"Runoff coefficient", 100, Align::Right}}, {}};
    for (int k = 1; k < areas->row_count; ++k)
      table.rows.push_back({name(areas->row(k).description), given(areas->row(k).area), given(areas->row(k).c)});
    flow.table(table);
  }
}

std::string at(double time) { return "at " + fixed(time, 2) + " min"; }

void routing_rows(const ProjectRun& run, std::vector<Row>& rows) {
  const RoutingRun& r = *run.routing;
  const StepTotals& t = r.totals();
  const float storage_top = r.stage_storage_top(), discharge_top = r.stage_discharge_top();
  const std::string tops = storage_top == discharge_top
                               ? "top of the basin tables " + fixed(storage_top, 2) + " ft"
                               : "tops of the stage/storage and stage/discharge tables " + fixed(storage_top, 2) +
                                     " and " + fixed(discharge_top, 2) + " ft";
  const Hydrograph& h = r.state.hydrograph;
  std::size_t peak = 1;
  for (std::size_t k = 1; k <= static_cast<std::size_t>(h.count); ++k)
    if (h.flow[k] > h.flow[peak]) peak = k;
  const MassBalance m = mass_balance(t);
  rows.push_back({"Routed maximum volume", fixed(t.volume.value, 2), "cu ft",
                  at(t.volume.time) + " (at its step); the report's records: " + fixed(r.maximum.volume, 2) +
                      " cu ft at " + fixed(r.maximum.time, 0) + " min"});
  rows.push_back({"Peak stage", fixed(t.stage.value, 2), "ft", at(t.stage.time) + "; " + tops});
  rows.push_back({"Peak inflow", fixed(h.flow[peak], 2), "cfs", at(h.time[peak]) + ", the inflow hydrograph's peak"});
  rows.push_back({"Peak outflow", fixed(t.outflow.value, 2), "cfs", at(t.outflow.time) + " (at its step)"});
  rows.push_back({"Allowed release", fixed(run.inputs.max_release_rate_value, 2), "cfs", "the maximum release rate"});
  rows.push_back({"Still stored when the inflow ends", fixed(m.stored, 2), "cu ft",
                  fixed(100 * m.stored_share(), 3) + " % of the inflow volume"});
  rows.push_back({"Mass balance: in - out - stored", fixed(m.error(), 2), "cu ft",
                  fixed(100 * m.error_share(), 3) + " % of the inflow of " + fixed(m.inflow, 2) + " cu ft"});
  if (!run.drain) return;
  const DrainRun& d = *run.drain;
  if (d.drain.drained)
    rows.push_back({"Drawdown", fixed(d.drawdown_minutes() / 60, 2), "h", "from the peak storage to 1 % of it"});
  else if (d.drain.clock_ended)
    rows.push_back({"Drawdown", "not reached", "", fixed(d.drain.volume_left, 2) + " cu ft still stored at " +
                                                       fixed(d.drain.time, 0) + " min, where the routing's clock ends"});
  else
    rows.push_back({"Drawdown", "over 72", "h", fixed(d.drain.volume_left, 2) + " cu ft still stored 72 h after the inflow"});
}

void results_block(PageFlow& flow, const ProjectRun& run) {
  flow.heading("Results");
  if (run.routing) {
    const StepTotals& t = run.routing->totals();
    const float allowed = run.inputs.max_release_rate_value;
    const bool fail = release_exceeded(t, allowed);
    flow.verdict(fail ? "FAIL" : "PASS", fail ? fail_red : pass_green,
                 "Peak outflow " + fixed(t.outflow.value, 2) + " cfs at " + fixed(t.outflow.time, 2) + " min " +
                     (fail ? "exceeds" : "does not exceed") + " the allowed release of " + fixed(allowed, 2) + " cfs.");
    flow.space(4);
  }
  std::vector<Row> rows;
  if (run.drainage) {
    const FlowResults& r = run.drainage->flow_results;
    rows.push_back({"Time of concentration, existing", fixed(r.tc_existing, 1), "min", ""});
    rows.push_back({"Time of concentration, developed", fixed(r.tc_developed, 1), "min", ""});
  }
  if (run.rational) {
    const ModifiedRationalResult& r = run.rational->result;
    rows.push_back({"Required storage (modified rational method)", fixed(r.max_volume, 2), "cu ft",
                    "storm duration " + fixed(r.max_volume_time, 0) + " min, release " +
                        fixed(run.rational->inputs.qout, 2) + " cfs"});
  }
  if (run.routing) routing_rows(run, rows);
  if (rows.empty()) {
    flow.paragraph("No step ran: see the findings and notes below.");
    return;
  }
  flow.table({{{"Result", 204}, {"Value", 56, Align::Right}, {"Unit", 34}, {"Where, and against what", text_width - 294}},
              rows});
}

void flows_block(PageFlow& flow, const ProjectRun& run) {
  if (run.flows.empty()) return;
  flow.heading("Peak flows (rational method)");
  Table table{{{"Curve", 144},
               {"Intensity, existing (in/hr)", 72, Align::Right},
               {"Intensity, developed (in/hr)", 72, Align::Right},
               {"Peak flow, existing (cfs)", 72, Align::Right},
               {"Peak flow, developed (cfs)", 72, Align::Right},
               {"Increase (cfs)", 72, Align::Right}},
              {}};
  for (const CurveFlow& f : run.flows)
    table.rows.push_back({utf8_of_cp437(trim(f.description)), fixed(f.intensity_existing, 2),
                          fixed(f.intensity_developed, 2), fixed(f.runoff_existing, 2), fixed(f.runoff_developed, 2),
                          fixed(single(double(f.runoff_developed) - f.runoff_existing), 2)});
  flow.table(table);
}

void storms_block(PageFlow& flow, const ProjectRun& run) {
  if (run.storms.empty()) return;
  flow.heading("Design storms (--storms all): each routed against its own existing peak");
  Table table{{{"Storm", 100},
               {"Existing peak = allowed (cfs)", 62, Align::Right},
               {"Developed peak (cfs)", 56, Align::Right},
               {"Required storage (cu ft)", 76, Align::Right},
               {"Storm duration (min)", 52, Align::Right},
               {"Routed peak outflow (cfs)", 60, Align::Right},
               {"Peak stage (ft)", 50, Align::Right},
               {"Check", text_width - 456, Align::Centre}},
              {}};
  for (const StormRun& s : run.storms)
    table.rows.push_back({utf8_of_cp437(trim(s.description)), fixed(s.existing_peak, 2), fixed(s.developed_peak, 2),
                          fixed(s.sizing.max_volume, 2), fixed(s.sizing.max_volume_time, 0), fixed(s.peak_outflow, 2),
                          fixed(s.peak_stage, 2), s.pass() ? "PASS" : "FAIL"});
  flow.table(table);
}

void findings_block(PageFlow& flow, const ProjectRun& run) {
  flow.heading("Findings and notes of the run");
  if (run.findings.empty() && run.notes.empty()) {
    flow.paragraph("None: the checks of the project and of its run found nothing to question.");
    return;
  }
  for (const Finding& f : run.findings) {
    const Colour colour = f.severity == Severity::Warning ? warning_orange : fail_red;
    flow.paragraph(utf8_of_cp437(f.text), body_style, 0, std::string(severity_name(f.severity)) + ":", colour);
    flow.space(2);
  }
  for (const std::string& note : run.notes) {
    flow.paragraph(utf8_of_cp437(note), body_style, 0, "note:", note_grey);
    flow.space(2);
  }
}

}  // namespace

std::vector<Page> summary_pages(const ProjectRun& run, const DateTime& when, const TextMeasure& measure) {
  PageFlow flow(measure, "Summary");
  project_block(flow, run, when);
  inputs_block(flow, run.inputs);
  results_block(flow, run);
  flows_block(flow, run);
  storms_block(flow, run);
  findings_block(flow, run);
  return std::move(flow).pages();
}

}  // namespace kovril
