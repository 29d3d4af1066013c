#pragma once
// One sync of the disk for the files of many sets at once (a group commit):
// each disk's flushes, not the writing, bound a batch that syncs every file
// it keeps, and one syncfs() of a file system flushes once for all the files
// written there since the last one.

#include <sys/types.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace kovril {

// How whole file systems are synced: whether one call syncs the file system
// of a descriptor as a whole, and that call (0, or the errno it failed with).
struct FileSystemSync {
  std::function<bool(int fd)> synced_whole;
  std::function<int(int fd)> sync;
};

// syncfs() where it is sound: ext2/3/4, XFS and Btrfs on Linux 5.8 or later.
FileSystemSync system_file_system_sync();

class SyncGroup {
 public:
  explicit SyncGroup(FileSystemSync how = system_file_system_sync());
  ~SyncGroup();
  SyncGroup(const SyncGroup&) = delete;
  SyncGroup& operator=(const SyncGroup&) = delete;

  // Called with the descriptor of a new file before anything is written to
  // it. True when the file's file system is synced as a whole here (its
  // device is added to `devices`); false when the file must be synced by
  // itself (fsync): a file system whose syncfs() may return without the data
  // on the disk or without reporting a failed write (FUSE, NFS and others,
  // Linux before 5.8), or a descriptor fstat refuses.
  bool covers(int fd, std::set<dev_t>& devices);

  // Returns once one sync of each of `devices`, begun after this call,
  // has returned: 0, or the errno of the first that failed. A caller that
  // finds no sync running makes it, for itself and every caller that came
  // meanwhile; the others wait. A file system whose sync failed once fails
  // every later call: that sync wrote out files of callers still to come
  // as well, and reported their failure only to itself.
  int sync(const std::set<dev_t>& devices);

  // The errno of the first of `devices` whose sync has failed, or 0.
  int failure(const std::set<dev_t>& devices);

 private:
  struct Waiter {
    const std::set<dev_t>* devices;
    int error = 0;
    bool done = false;
  };
  int failure_locked(const std::set<dev_t>& devices) const;

  const FileSystemSync how_;
  std::mutex mutex_;
  std::condition_variable synced_;
  std::map<dev_t, int> watched_;    // device -> a descriptor of it, opened before its first write
  std::map<dev_t, int> failed_;     // device -> the errno of its failed sync
  std::vector<Waiter*> waiting_;    // for the next sync
  bool syncing_ = false;
};

}  // namespace kovril
