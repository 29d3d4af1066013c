#pragma once
// What each step of a project run needs and lacks, decided from the
// project's values alone: the one rule `run` skips a step by and `check`
// warns by. The peak flows give the modified rational method its time of
// concentration and release rate where the project leaves them blank.

#include <string>
#include <utility>
#include <vector>

#include "project/project_inputs.h"

namespace kovril {

struct StepNeeds {
  // What each step lacks ("drainage area", ...); empty when it runs.
  std::string flows, rational, routing;

  bool flows_run() const { return flows.empty(); }
  bool rational_runs() const { return rational.empty(); }
  bool routing_runs() const { return routing.empty(); }
  // The routing reads an inflow hydrograph file the project's folder must
  // hold: the modified rational method of the same run does not write it.
  bool routing_reads_saved_hydrograph() const { return routing_runs() && !rational_runs(); }
};

StepNeeds step_needs(const ProjectInputs& inputs);

// The names of the steps as the run and the checks print them.
inline constexpr const char* flows_step = "peak flows";
inline constexpr const char* rational_step = "modified rational method";
inline constexpr const char* routing_step = "routing";

// The steps that lack a value, in the order they run, each with what it lacks.
std::vector<std::pair<const char*, const std::string*>> step_lacks(const StepNeeds& needs);

// "peak flows skipped: no drainage area", as a run says it.
std::string skipped_step_note(const char* step, const std::string& missing);
// "the peak flows would be skipped: no drainage area", as a check says it.
std::string would_skip_finding(const char* step, const std::string& missing);

}  // namespace kovril
