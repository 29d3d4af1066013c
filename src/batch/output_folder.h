#pragma once
// The folders a batch run writes into: --out, made with its parents when it
// is missing; each folder locked for the run, so that a second run into it
// waits; the temporary files a stopped run left removed; the number of
// projects run side by side kept within the limit of open files.

#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "batch/stop_signals.h"
#include "platform/files.h"
#include "platform/sync_group.h"

namespace kovril {

// True when `folder` is empty (no --out) or exists now; otherwise false
// with "kovril-batch: cannot make the output folder ..." on `err`.
bool make_output_folder(const std::string& folder, std::FILE* err);

// Each folder a batch writes into synced once, after the last project that
// writes there has ended, rather than once a project: the renames of every
// project in it reach the disk with one sync. Shared by threads.
class FolderSyncs {
 public:
  // `writers`: each folder (FolderKeys::folder_of) with the number of
  // projects that write there. Given `group`, the folders due are all
  // synced at the end (stopped), with one syncfs() of each file system it
  // syncs as a whole (sync_folders): the projects' own syncs of that file
  // system put the renames of those before them on the disk meanwhile.
  FolderSyncs(const std::map<std::string, std::size_t>& writers, SyncGroup* group) : group_(group) {
    for (const auto& [folder, count] : writers) folders_[folder].left = count;
  }

  // A project has ended: `planned` the folders it was to write into (each
  // once), `renamed` those its files were renamed into. Syncs each folder
  // that no project is left to write into and that was renamed into, and
  // at once one renamed into that no project planned (a link followed out
  // of the folder). Returns the syncs that failed, as messages.
  std::vector<std::string> ended(const std::vector<std::string>& planned, const std::vector<std::string>& renamed);
  // The run's end, or a run stopped early: syncs the folders renamed into
  // and not synced yet.
  std::vector<std::string> stopped();

 private:
  struct Folder {
    std::size_t left = 0;  // projects still to end
    bool renamed = false;
  };
  SyncGroup* group_;
  std::mutex mutex_;
  std::map<std::string, Folder> folders_;
  std::vector<std::string> later_;  // due, left to the end (with a group)
};

// Each folder locked (flock on the folder itself, so that no lock file is
// left behind) for as long as this lives.
class FolderLocks {
 public:
  FolderLocks() = default;
  ~FolderLocks();
  FolderLocks(const FolderLocks&) = delete;
  FolderLocks& operator=(const FolderLocks&) = delete;

  // Locks the folders in their order (folders_of sorts them, so two runs
  // never wait for each other), waiting with a line on `err` while another
  // run writes into one; then removes the temporary files a run stopped by
  // force left in it, saying how many. False, with the folders it had
  // locked released, when `signals` stopped a wait. A folder that cannot be
  // opened is left to the writes, which fail there and say why. With
  // `threads` above 1 every folder is first tried on that many threads at
  // once, without waiting; only if another run holds one of them are they
  // let go again and locked in their order. Given `names`, each folder's
  // entries as they are once the temporary files are gone go there, so
  // that the run does not read the folder again.
  bool lock(const std::vector<std::string>& folders, const StopSignals& signals, std::FILE* err,
            unsigned threads = 1, FolderNames* names = nullptr);

  std::size_t count() const { return fds_.size(); }
  // Lets every folder go, their descriptors closed on `threads` threads.
  void unlock(unsigned threads);

 private:
  bool lock_side_by_side(const std::vector<std::string>& folders, unsigned threads, std::FILE* err,
                         FolderNames* names);
  std::vector<int> fds_;
};

// `jobs` lowered, with a line on `err`, to what the limit of open files
// allows besides the `held` descriptors (the soft limit raised to the hard
// one first).
unsigned jobs_within_file_limit(unsigned jobs, std::size_t held, std::FILE* err);

}  // namespace kovril
