#include "batch/project_run.h"

#include "batch/run_products.h"
#include "batch/project_checks.h"
#include "output/run_summary.h"
#include "drainage/flows.h"
#include "rational/detention_report.h"
#include "platform/files.h"
#include "project/figures.h"
#include "project/numbers.h"
#include "project/steps.h"
#include "project/text_input.h"

namespace kovril {

namespace {

// The sinks keep every row a step makes.
class FlowsKept final : public FlowsSink {
 public:
  explicit FlowsKept(std::vector<CurveFlow>& flows) : flows_(flows) {}
  void flow(const CurveFlow& flow) override { flows_.push_back(flow); }

 private:
  std::vector<CurveFlow>& flows_;
};

class RationalKept final : public RationalSink {
 public:
  explicit RationalKept(std::vector<ModifiedRationalRow>& rows) : rows_(rows) {}
  void row(const ModifiedRationalRow& row, std::string_view) override { rows_.push_back(row); }

 private:
  std::vector<ModifiedRationalRow>& rows_;
};

class Steps {
 public:
  // The report and the inflow hydrograph file are made in `made`, under the
  // names they will have in the output folder.
  Steps(ProjectRun& run, const RunSettings& settings, MemoryFiles& made, std::string& step, const ReadByChecks& read)
      : run_(run),
        read_(read),
        step_(step),
        inputs_(run.inputs),
        made_(made),
        plan_(step_plan(run.inputs)),
        staged_report_(run.places.output(run.inputs.report_file)),
        staged_hydrograph_(run.places.output(run.inputs.hydrograph_file)),
        report_{staged_report_, run.inputs, settings.clock, report_written_, &made} {}

  void peak_flows() {
    if (!plan_.flows_run()) return skip(flows_step, plan_.flows);
    DrainageState& drainage = run_.drainage.emplace();
    drainage.flow_inputs = take_flow_inputs(inputs_);
    std::vector<std::string> curves;
    for (const std::string& name : listed_curve_files(inputs_)) curves.push_back(run_.places.input(name));
    FlowsKept kept(run_.flows);
    step_ = flows_step;
    const FlowHandOff given = compute_flows(inputs_, drainage, report_, curves, kept, read_.curves);
    report_made_ = true;
    // The values the project holds stand; the peak flows fill in only what it leaves blank.
    FlowHandOff taken;
    if (!keep_saved("time of concentration", "min", 1, inputs_.time_of_concentration, given.time_of_concentration))
      taken.time_of_concentration = given.time_of_concentration;
    if (!keep_saved("maximum release rate", "cfs", 2, inputs_.max_release_rate, given.release_rate))
      taken.release_rate = given.release_rate;
    else
      inputs_.max_release_rate_value = single(text_value(inputs_.max_release_rate));
    apply_hand_off(taken, inputs_);
  }

  void modified_rational() {
    if (!plan_.rational_runs()) return skip(rational_step, plan_.rational);
    RationalRun& rational = run_.rational.emplace();
    RationalKept kept(rational.rows);
    step_ = rational_step;
    rational.inputs = take_rational_inputs(inputs_);
    rational.result = run_modified_rational(inputs_, run_.places.input(inputs_.id_curve_file(1)),
                                            staged_hydrograph_, report_, kept, read_.curves);
    report_made_ = hydrograph_made_ = true;
  }

  void routing() {
    if (!plan_.routing_runs()) return skip(routing_step, plan_.routing);
    RoutingFiles files = routing_files(inputs_);
    // The hydrograph the modified rational method has just written is the
    // one the routing reads, as on the screens.
    files.hydrograph = hydrograph_made_ ? staged_hydrograph_ : run_.places.input(files.hydrograph);
    files.stage_storage = run_.places.input(files.stage_storage);
    files.stage_discharge = run_.places.input(files.stage_discharge);
    RoutingSink none;
    step_ = routing_step;
    RoutingRun& routing = run_.routing.emplace();
    routing.maximum = run_routing(inputs_.printout_interval, routing.state, files, report_, none, read_.tables);
    report_made_ = true;
  }

  void drain_down() {
    if (!run_.routing) return run_.notes.push_back("--drain: the routing did not run");
    step_ = "drain-down";
    DrainRun& drain = run_.drain.emplace();
    drain.drain = kovril::drain_down(run_.routing->state, inputs_.printout_interval, drawdown_limit,
                                     [&](const RoutingRecord& r) { drain.records.push_back(r); });
    if (drain.drain.clock_ended)
      run_.notes.push_back("--drain: the drain-down stops at " + number_text(drain.drain.time) +
                           " min, the farthest the routing's clock follows, before " + number_text(drawdown_limit / 60) +
                           " h had passed");
  }

  // Every listed curve sized with its own existing peak as the release, and
  // its hydrograph routed through the same basin.
  void all_storms() {
    if (!run_.drainage || !run_.rational || !run_.routing)
      return run_.notes.push_back("--storms all: needs the peak flows, the modified rational method and the routing");
    step_ = "design storms";
    const std::vector<std::string> names = listed_curve_files(inputs_);
    for (std::size_t k = 0; k < names.size() && k < run_.flows.size(); ++k) {
      StormRun storm;
      const CurveFlow& flow = run_.flows[k];
      storm.description = flow.description;
      // The release as the form would hold it: the number text of the peak.
      storm.existing_peak = single(text_value(number_text(flow.runoff_existing)));
      storm.developed_peak = flow.runoff_developed;
      RationalInputs in = run_.rational->inputs;
      in.qout = storm.existing_peak;
      storm.sizing = compute_modified_rational(in, read_.curves.curve(run_.places.input(names[k])),
                                               [](const ModifiedRationalRow&) {});
      // Through the text of its file, as the routing reads the file.
      RoutingState state = run_.routing->state;
      TextInput hydrograph(inflow_hydrograph_text(in.tc, storm.sizing), flow.description);
      parse_hydrograph_file(hydrograph, state.hydrograph);
      route(state, inputs_.printout_interval, [](const RoutingRecord&) {});
      storm.peak_outflow = state.totals.outflow.value;
      storm.peak_outflow_time = state.totals.outflow.time;
      storm.peak_stage = state.totals.stage.value;
      run_.storms.push_back(storm);
    }
  }

  // The bytes of the report and of the hydrograph file, when a step made them.
  const std::string* report() const { return report_made_ ? made_.find(staged_report_) : nullptr; }
  const std::string* hydrograph() const { return hydrograph_made_ ? made_.find(staged_hydrograph_) : nullptr; }

 private:
  void skip(const char* step, const std::string& missing) { run_.notes.push_back(skipped_step_note(step, missing)); }

  // False when the project leaves the value blank, for the peak flows to
  // give it; otherwise keeps the saved value and says so where what the
  // peak flows give differs from it as the form would hold the two.
  bool keep_saved(const char* name, const char* unit, int decimals, const std::string& saved,
                  const std::optional<float>& given_value) {
    if (is_blank(saved)) return false;
    if (!given_value) return true;
    const float kept = single(text_value(saved)), given = single(text_value(number_text(*given_value)));
    if (kept == given) return true;
    std::string kept_text = fixed(kept, decimals), given_text = fixed(given, decimals);
    if (kept_text == given_text) kept_text = number_text(kept), given_text = number_text(given);
    run_.saved_values.push_back(std::string(name) + " " + trim(kept_text) + " " + unit + " as saved; the peak flows give " +
                                trim(given_text) + " " + unit + ": the saved value is used");
    return true;
  }

  ProjectRun& run_;
  const ReadByChecks& read_;  // the files the checks read
  std::string& step_;  // the step running, for a failure's message
  ProjectInputs& inputs_;
  const MemoryFiles& made_;
  const StepPlan plan_;  // decided on the project as loaded
  std::string staged_report_, staged_hydrograph_;
  bool report_written_ = false;  // as at start-up: the first report creates the file
  ReportTarget report_;
  bool report_made_ = false, hydrograph_made_ = false;
};

// What the run showed that a reviewer must see: a routed stage above the
// basin tables, a peak outflow above the allowed release, a drawdown over
// 72 h, a sizing maximum at the curve's last duration, a routing that counted
// another inflow volume than its hydrograph holds.
void add_run_findings(ProjectRun& run) {
  const auto add = [&](Severity severity, std::string text) { run.findings.push_back({severity, std::move(text)}); };
  if (run.rational && !run.rational->rows.empty()) {
    const ModifiedRationalResult& r = run.rational->result;
    const float last = run.rational->rows.back().storm_duration;
    if (r.max_volume > 0 && r.max_volume_time == last)
      add(Severity::Warning, "the largest required storage stands at the curve's last duration, " + number_text(last) +
                                 " min: the curve may be too short to find the critical storm");
  }
  if (!run.routing) return;
  const RoutingRun& routing = *run.routing;
  const StepTotals& t = routing.totals();
  const auto above = [&](const char* table, float top) {
    if (!(t.stage.value > top)) return;
    std::string first;
    const RoutingResults& r = routing.results();
    for (const RoutingRecord& record : r.current())
      if (record.stage > top) {
        first = ", first recorded above it at " + fixed(record.time, 0) + " min";
        break;
      }
    add(Severity::Fail, "the routed stage reached " + fixed(t.stage.value, 2) + " ft at " + fixed(t.stage.time, 2) +
                            " min, " + fixed(double(t.stage.value) - top, 2) + " ft above the top of the " + table +
                            " table (" + number_text(top) + " ft)" + first + ": the values there are extrapolated");
  };
  const double held = hydrograph_volume(routing.state.hydrograph);
  if (inflow_volume_differs(t.inflow_volume, held))
    add(Severity::Warning, "the routing counted an inflow of " + fixed(t.inflow_volume, 2) +
                               " cu ft, the hydrograph holds " + fixed(held, 2) + " cu ft (" +
                               fixed(100 * (t.inflow_volume - held) / held, 3) + " %, beyond 0.05 %)");
  above("stage/storage", routing.stage_storage_top());
  above("stage/discharge", routing.stage_discharge_top());
  const float allowed = run.inputs.max_release_rate_value;
  if (release_exceeded(t, allowed))
    add(Severity::Fail, "the peak outflow, " + fixed(t.outflow.value, 2) + " cfs at " + fixed(t.outflow.time, 2) +
                            " min, exceeds the allowed release of " + fixed(allowed, 2) + " cfs");
  if (run.drain && drawdown_too_long(*run.drain))
    add(Severity::Fail, drawdown_text(*run.drain) + (run.drain->drain.drained ? ", over 72 h" : ""));
  for (const StormRun& storm : run.storms)
    if (!storm.pass())
      add(Severity::Fail, storm.description + ": the routed peak outflow, " + fixed(storm.peak_outflow, 2) +
                              " cfs, exceeds the storm's existing peak of " + fixed(storm.existing_peak, 2) + " cfs");
}

std::string failure_text(const std::string& step, const std::exception& error) {
  // A file's error names the file, the line and the reason already.
  if (dynamic_cast<const FileError*>(&error) != nullptr) return error.what();
  return step + ": " + error.what();
}

// The project run; its files written whole, or, given `staged`, left there
// under their temporary names.
ProjectRun run_steps(const ProjectPlaces& places, const ProjectInputs& inputs, const RunSettings& settings,
                     StagedFiles* staged) {
  ProjectRun run;
  run.places = places;
  run.inputs = inputs;
  // The files as the checks read them are the ones the steps compute with.
  ReadByChecks read;
  run.findings = check_project(places, inputs, false, &read);
  const Findings errors = only(run.findings, Severity::Error);
  if (!errors.empty()) {
    // A result that means nothing is not written. One error is the failure
    // itself; of several, each stands above the failure.
    run.failure = errors.size() == 1 ? errors.front().text
                                     : "not run: its checks found " + std::to_string(errors.size()) + " errors";
    // The steps it would have skipped, as a run that goes on names them.
    const StepPlan needs = step_plan(inputs);
    for (const auto& [name, missing] : step_lacks(needs)) run.notes.push_back(skipped_step_note(name, *missing));
    return run;
  }
  std::string step = "preparing";
  try {
    MemoryFiles made;
    Steps steps(run, settings, made, step, read);
    steps.peak_flows();
    steps.modified_rational();
    steps.routing();
    if (settings.choice.drain) steps.drain_down();
    if (settings.choice.all_storms) steps.all_storms();
    add_run_findings(run);
    step = "writing the results";
    const std::vector<ProductFile> products = product_files(run, steps.report(), steps.hydrograph(), settings);
    const LinkRule links = settings.out_folder.empty() ? LinkRule::follow : LinkRule::replace;
    SetWriting how{settings.names, settings.sync, nullptr, settings.group};
    if (staged) {
      *staged = stage_files(products, links, how);
    } else {
      if (!settings.folders_synced_by_project) how.folders_to_sync = &run.folders_to_sync;
      write_product_files(products, links, run.written, how);
    }
  } catch (const std::exception& error) {
    run.failure = failure_text(step, error);
  }
  return run;
}

}  // namespace

ProjectRun run_project(const ProjectPlaces& places, const ProjectInputs& inputs, const RunSettings& settings) {
  return run_steps(places, inputs, settings, nullptr);
}

ProjectRun stage_project(const ProjectPlaces& places, const ProjectInputs& inputs, const RunSettings& settings,
                         StagedFiles& staged) {
  return run_steps(places, inputs, settings, &staged);
}

void commit_project(ProjectRun& run, StagedFiles& staged, const RunSettings& settings, int sync_error) {
  if (run.failed()) return;
  try {
    const std::set<std::string> folders = staged.commit(sync_error);
    run.written = staged.paths();
    if (settings.sync) run.folders_to_sync.assign(folders.begin(), folders.end());
  } catch (const std::exception& error) {
    run.failure = failure_text("writing the results", error);
  }
}

}  // namespace kovril
