#include "batch/project_run.h"

#include <filesystem>

#include "batch/product_files.h"
#include "batch/staging_folder.h"
#include "drainage/flows.h"
#include "platform/files.h"
#include "project/numbers.h"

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
  Steps(ProjectRun& run, const RunSettings& settings, const StagingFolder& staging, std::string& step)
      : run_(run),
        step_(step),
        inputs_(run.inputs),
        staged_report_(staging.path("report")),
        staged_hydrograph_(staging.path("hydrograph")),
        report_{staged_report_, run.inputs, settings.clock, report_written_} {}

  void peak_flows() {
    const FlowInputs in = take_flow_inputs(inputs_);
    if (const std::string missing = missing_flow_input(in, inputs_); !missing.empty())
      return skip("peak flows", missing);
    DrainageState& drainage = run_.drainage.emplace();
    drainage.flow_inputs = in;
    std::vector<std::string> curves;
    for (const std::string& name : listed_curve_files(inputs_)) curves.push_back(run_.places.input(name));
    FlowsKept kept(run_.flows);
    step_ = "peak flows";
    compute_flows(inputs_, drainage, report_, curves, kept);
    report_made_ = true;
  }

  void modified_rational() {
    std::string missing = missing_rational_input(inputs_);
    if (missing.empty() && trim(inputs_.report_file).empty()) missing = "report output filename";
    const char* after = run_.drainage ? "" : " (the peak flows, which give it, did not run)";
    if (missing.empty() && !(text_value(inputs_.time_of_concentration) > 0))
      missing = std::string("time of concentration") + after;
    if (missing.empty() && trim(inputs_.max_release_rate).empty())
      missing = std::string("maximum release rate") + after;
    if (!missing.empty()) return skip("modified rational method", missing);
    RationalRun& rational = run_.rational.emplace();
    RationalKept kept(rational.rows);
    step_ = "modified rational method";
    rational.inputs = take_rational_inputs(inputs_);
    rational.result = run_modified_rational(inputs_, run_.places.input(inputs_.id_curve_file(1)),
                                            staged_hydrograph_, report_, kept);
    report_made_ = hydrograph_made_ = true;
  }

  void routing() {
    if (const std::string missing = missing_routing_input(inputs_); !missing.empty())
      return skip("routing", missing);
    RoutingFiles files = routing_files(inputs_);
    // The hydrograph the modified rational method has just written is the
    // one the routing reads, as on the screens.
    files.hydrograph = hydrograph_made_ ? staged_hydrograph_ : run_.places.input(files.hydrograph);
    if (!hydrograph_made_ && !std::filesystem::exists(resolve_file_name(files.hydrograph)))
      run_.notes.push_back("routing: the inflow hydrograph file " + files.hydrograph +
                           " is not there, and the modified rational method, which writes it, did not run");
    files.stage_storage = run_.places.input(files.stage_storage);
    files.stage_discharge = run_.places.input(files.stage_discharge);
    RoutingState state;
    RoutingSink none;
    step_ = "routing";
    const RoutingMaximum maximum = run_routing(inputs_.printout_interval, state, files, report_, none);
    RoutingRun& routing = run_.routing.emplace();
    routing.results = std::move(state.results);
    routing.maximum = maximum;
    routing.stage_storage_top = state.stage_storage.stage[static_cast<std::size_t>(state.stage_storage.count)];
    routing.stage_discharge_top = state.stage_discharge.stage[static_cast<std::size_t>(state.stage_discharge.count)];
    for (int k = 1; k <= routing.results.count; ++k) {
      const auto i = static_cast<std::size_t>(k);
      if (k == 1 || routing.results.stage[i] > routing.peak_stage) {
        routing.peak_stage = routing.results.stage[i];
        routing.peak_stage_time = routing.results.time[i];
      }
    }
  }

  // The staged report and hydrograph file, when a step wrote them.
  std::optional<std::string> report() const { return report_made_ ? std::optional(staged_report_) : std::nullopt; }
  std::optional<std::string> hydrograph() const {
    return hydrograph_made_ ? std::optional(staged_hydrograph_) : std::nullopt;
  }

 private:
  void skip(const char* step, const std::string& missing) {
    run_.notes.push_back(std::string(step) + " skipped: no " + missing);
  }

  ProjectRun& run_;
  std::string& step_;  // the step running, for a failure's message
  ProjectInputs& inputs_;
  std::string staged_report_, staged_hydrograph_;
  float report_written_ = 0;  // as at start-up: the first report creates the file
  ReportTarget report_;
  bool report_made_ = false, hydrograph_made_ = false;
};

std::string failure_text(const std::string& step, const std::exception& error) {
  // A file's error names the file, the line and the reason already.
  if (dynamic_cast<const FileError*>(&error) != nullptr) return error.what();
  return step + ": " + error.what();
}

}  // namespace

ProjectRun run_project(const ProjectPlaces& places, const ProjectInputs& inputs, const RunSettings& settings) {
  ProjectRun run{places, inputs, {}, {}, {}, {}, {}, {}, {}};
  std::string step = "preparing";
  try {
    const StagingFolder staging;
    Steps steps(run, settings, staging, step);
    steps.peak_flows();
    steps.modified_rational();
    steps.routing();
    step = "writing the results";
    const std::vector<ProductFile> products = product_files(run, steps.report(), steps.hydrograph(), settings);
    write_product_files(products, run.written);
  } catch (const std::exception& error) {
    run.failure = failure_text(step, error);
  }
  return run;
}

}  // namespace kovril
