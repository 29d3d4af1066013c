#pragma once
// One project run without a screen: what the main menu would run after the
// project is loaded at start-up, in order, each step when the project holds
// its required values: the peak flows, the modified rational method and the
// routing. The time of concentration and the release rate the project holds
// stand; the peak flows fill in only those it leaves blank. The report and the inflow hydrograph file come out as the
// interactive program writes them; every row of every step is kept for the
// tables, pictures and results of the batch command.

#include <string>

#include "output/project_results.h"
#include "platform/files.h"
#include "platform/services.h"

namespace kovril {

struct RunSettings {
  std::string out_folder;  // empty: each project's own folder
  OutputChoice choice;
  Clock& clock;
  bool sync = true;              // false (--no-sync): nothing synced to the disk
  FolderNames* names = nullptr;  // the output folders' entries, read once for the batch
  // Whether the folders written into are synced by the project (false: by
  // the batch, after the last project that writes there).
  bool folders_synced_by_project = true;
  SyncGroup* group = nullptr;  // given: the projects' files synced together (platform/sync_group.h)
};

// Runs the project `inputs` loaded from `places.project` and writes its
// files, all of them or, when a step fails or its checks find an error,
// none.
ProjectRun run_project(const ProjectPlaces& places, const ProjectInputs& inputs, const RunSettings& settings);

// The same up to the files' temporary names: the files are left in `staged`
// (nothing, when the project failed), for commit_project once what syncs
// them has returned.
ProjectRun stage_project(const ProjectPlaces& places, const ProjectInputs& inputs, const RunSettings& settings,
                         StagedFiles& staged);
// Puts the staged files of `run` in place (StagedFiles::commit with
// `sync_error`), the folders renamed into left in `folders_to_sync` unless
// nothing is synced, or fails the run naming the file that cannot be
// written.
void commit_project(ProjectRun& run, StagedFiles& staged, const RunSettings& settings, int sync_error);

}  // namespace kovril
