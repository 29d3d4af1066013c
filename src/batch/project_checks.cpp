#include "batch/project_checks.h"

#include <optional>
#include <utility>

#include "drainage/flow_checks.h"
#include "drainage/flows.h"
#include "project/checks.h"
#include "project/numbers.h"
#include "project/steps.h"
#include "routing/basin_checks.h"
#include "routing/routing.h"

namespace kovril {

namespace {

// Gathers the checks of each core on the project and every file it names,
// in the order the steps take them.
class Checker {
 public:
  Checker(const ProjectPlaces& places, const ProjectInputs& inputs, Findings& out, ReadByChecks* read)
      : places_(places), in_(inputs), plan_(step_plan(inputs)), out_(out), read_(read) {}

  void run(bool skipped_steps) {
    validate_flow_inputs(in_, out_);
    if (skipped_steps) missing_values();
    curves();
    basin();
  }

 private:
  void error(std::string text) { out_.push_back({Severity::Error, std::move(text)}); }

  void missing_values() {
    for (const auto& [step, missing] : step_lacks(plan_))
      out_.push_back({Severity::Warning, would_skip_finding(step, *missing)});
  }

  // Reads a file the project names; nothing and an error when it cannot.
  template <typename Read>
  bool readable(const std::string& path, Read read) {
    try {
      read(path);
      return true;
    } catch (const FileError& e) {
      error(e.what());
      return false;
    }
  }

  void curves() {
    // The times of concentration the peak flows would use.
    std::optional<FlowResults> times;
    const FlowInputs f = take_flow_inputs(in_);
    if (plan_.flows_run()) {
      try {
        times = compute_times(f);
      } catch (const RunTimeError& e) {
        // A value found wrong above says why already.
        if (!has_errors(out_)) error(std::string("the times of concentration cannot be computed: ") + e.what());
      }
    }
    // The saved time of concentration stands; the peak flows give it where it is blank.
    const float rational_tc = is_blank(in_.time_of_concentration) && times
                                  ? times->tc_developed
                                  : checked_value("time of concentration", in_.time_of_concentration, out_);
    rational_tc_ = rational_tc;
    const std::vector<std::string> names = listed_curve_files(in_);
    for (std::size_t k = 0; k < names.size(); ++k) {
      if (names[k].empty()) continue;  // a slot left blank names no file
      const std::string path = places_.input(names[k]);
      IdCurve curve;
      if (!readable(path, [&](const std::string& p) { curve = read_id_curve(p); })) continue;
      validate_curve(path, curve, out_);
      if (times) {
        validate_curve_covers(path, curve, "existing", times->tc_existing, out_);
        validate_curve_covers(path, curve, "developed", times->tc_developed, out_);
      }
      if (k == 0 && plan_.rational_runs() && !(times && rational_tc == times->tc_developed))
        validate_curve_covers(path, curve, "inflow hydrograph's", rational_tc, out_);
      if (read_) read_->curves.keep(path, std::move(curve));
    }
  }

  void basin() {
    if (!plan_.routing_runs()) return;
    // The modified rational method writes the hydrograph the routing reads;
    // only when it will not run must the file be there already.
    if (plan_.routing_reads_saved_hydrograph()) {
      const std::string path = places_.input(in_.hydrograph_file);
      Hydrograph h;
      if (readable(path, [&](const std::string& p) { read_hydrograph_file(p, h); })) {
        validate_hydrograph(path, h, out_);
        if (read_) read_->tables.hydrograph_file = path, read_->tables.hydrograph = std::move(h);
      }
    } else {
      // Its hydrograph ends at the time of concentration after the critical
      // storm's duration, no earlier than the time of concentration itself.
      Hydrograph h;
      h.end_time = rational_tc_;
      validate_routing_clock(rational_step, h, out_);
    }
    const std::string storage_path = places_.input(in_.stage_storage_file);
    const std::string discharge_path = places_.input(in_.stage_discharge_file);
    StageStorageCurve storage;
    StageDischargeCurve discharge;
    const bool have_storage = readable(storage_path, [&](const std::string& p) { read_stage_storage_file(p, storage); });
    const bool have_discharge =
        readable(discharge_path, [&](const std::string& p) { read_stage_discharge_file(p, discharge); });
    if (have_storage) validate_stage_storage(storage_path, storage, out_);
    if (have_discharge) validate_stage_discharge(discharge_path, discharge, out_);
    if (have_storage && have_discharge) validate_basin_ranges(storage, discharge, out_);
    if (!read_) return;
    if (have_storage) read_->tables.stage_storage_file = storage_path, read_->tables.stage_storage = std::move(storage);
    if (have_discharge)
      read_->tables.stage_discharge_file = discharge_path, read_->tables.stage_discharge = std::move(discharge);
  }

  const ProjectPlaces& places_;
  const ProjectInputs& in_;
  const StepPlan plan_;
  Findings& out_;
  ReadByChecks* read_;
  float rational_tc_ = 0;  // min, the time of concentration the modified rational method takes
};

}  // namespace

Findings check_project(const ProjectPlaces& places, const ProjectInputs& inputs, bool skipped_steps,
                       ReadByChecks* read) {
  Findings findings;
  Checker(places, inputs, findings, read).run(skipped_steps);
  return findings;
}

}  // namespace kovril
