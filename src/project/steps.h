#pragma once
// The plan of a project's three steps (peak flows, modified rational method,
// routing): whether each can run, what it lacks, and what the peak flows
// hand on to the modified rational method. The forms' Accept, `run` and
// `check` all decide by it.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "project/project_inputs.h"

namespace kovril {

// What each form's Accept needs, as the first missing value's name
// ("drainage area", "report output filename", ...), or an empty text when
// the form is complete. A value of 0 is missing for the area, the overland
// length and slope and the two coefficients; a file needs a name.
std::string flows_form_lacks(const ProjectInputs& inputs);
std::string rational_form_lacks(const ProjectInputs& inputs);
std::string routing_form_lacks(const ProjectInputs& inputs);

// The steps of a run without screens, decided from the project's values
// alone: the one rule `run` skips a step by and `check` warns by. Beyond the
// forms' rules, the modified rational method writes its detention report into
// the report file and takes its time of concentration and release rate from
// the project or, where it leaves them blank, from the peak flows.
struct StepPlan {
  // What each step lacks ("drainage area", ...); empty when it runs.
  std::string flows, rational, routing;

  bool flows_run() const { return flows.empty(); }
  bool rational_runs() const { return rational.empty(); }
  bool routing_runs() const { return routing.empty(); }
  // The routing reads an inflow hydrograph file the project's folder must
  // hold: the modified rational method of the same run does not write it.
  bool routing_reads_saved_hydrograph() const { return routing_runs() && !rational_runs(); }
};

StepPlan step_plan(const ProjectInputs& inputs);

// What the peak flows hand on to the modified rational method, each once it
// is known: the developed time of concentration (min) and the first curve's
// existing peak flow (cfs), the release the basin may not exceed.
struct FlowHandOff {
  std::optional<float> time_of_concentration;
  std::optional<float> release_rate;
};

// The hand-off written into the inflow hydrograph form's fields, as the
// screens take it: both values replace what the fields held.
void apply_hand_off(const FlowHandOff& hand_off, ProjectInputs& inputs);

// The names of the steps as the run and the checks print them.
inline constexpr const char* flows_step = "peak flows";
inline constexpr const char* rational_step = "modified rational method";
inline constexpr const char* routing_step = "routing";

// The steps that lack a value, in the order they run, each with what it lacks.
std::vector<std::pair<const char*, const std::string*>> step_lacks(const StepPlan& plan);

// "peak flows skipped: no drainage area", as a run says it.
std::string skipped_step_note(const char* step, const std::string& missing);
// "the peak flows would be skipped: no drainage area", as a check says it.
std::string would_skip_finding(const char* step, const std::string& missing);

}  // namespace kovril
