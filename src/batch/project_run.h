#pragma once
// One project run without a screen: what the main menu would run after the
// project is loaded at start-up, in order, each step when the project holds
// its required values: the peak flows, the modified rational method and the
// routing. The report and the inflow hydrograph file come out as the
// interactive program writes them; every row of every step is kept for the
// tables, pictures and results of the batch command.

#include <optional>
#include <string>
#include <vector>

#include "batch/project_places.h"
#include "drainage/drainage_state.h"
#include "platform/services.h"
#include "rational/modified_rational.h"
#include "routing/routing.h"

namespace kovril {

struct RunSettings {
  std::string out_folder;  // empty: each project's own folder
  OutputChoice choice;
  Clock& clock;
};

struct RationalRun {
  RationalInputs inputs;
  std::vector<ModifiedRationalRow> rows;  // every duration, also those the report leaves out
  ModifiedRationalResult result;
};

struct RoutingRun {
  RoutingResults results;
  RoutingMaximum maximum;
  float peak_stage = 0;       // ft, the largest recorded
  float peak_stage_time = 0;  // min
  float stage_storage_top = 0;    // ft, the last stage of the stage/storage table
  float stage_discharge_top = 0;  // ft, the last stage of the stage/discharge table
};

struct ProjectRun {
  ProjectPlaces places;
  ProjectInputs inputs;  // as the steps left them
  std::optional<DrainageState> drainage;
  std::vector<CurveFlow> flows;
  std::optional<RationalRun> rational;
  std::optional<RoutingRun> routing;
  std::vector<std::string> notes;  // skipped steps and what a later step missed, for standard error
  std::string failure;             // empty when the project ran
  std::vector<std::string> written;  // the files written, in order

  bool failed() const { return !failure.empty(); }
};

// Runs the project `inputs` loaded from `places.project` and writes its
// files, all of them or, when a step fails, none.
ProjectRun run_project(const ProjectPlaces& places, const ProjectInputs& inputs, const RunSettings& settings);

}  // namespace kovril
