#pragma once
// The checks of a project before it runs: each core's checks of its inputs
// (drainage/flow_checks.h, routing/basin_checks.h) on the project and every
// file it names, read and looked at, gathered without running any
// computation.

#include "drainage/id_curve.h"
#include "project/findings.h"
#include "output/project_places.h"
#include "project/project_inputs.h"
#include "routing/routing.h"

namespace kovril {

// The files the checks read, kept for the run, so that it computes with
// what was checked and reads nothing twice.
struct ReadByChecks {
  TablesRead tables;   // the routing's
  CurvesRead curves;   // the intensity/duration curves
};

// `skipped_steps`: also the steps a run would skip for want of a value
// (a run says so itself). Given `read`, the files that were read are kept
// there for the run.
Findings check_project(const ProjectPlaces& places, const ProjectInputs& inputs, bool skipped_steps = true,
                       ReadByChecks* read = nullptr);

}  // namespace kovril
