#pragma once
// Sets of files handed on once written to their temporary names, so that
// the thread that wrote them goes on with its next work while they wait for
// their sync: one thread of its own takes every set handed on since its
// last sync, makes one sync of each file system they were written on
// (SyncGroup), and then ends each set, in the order they were handed on,
// with that sync's outcome.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/sync_group.h"

namespace kovril {

class CommitQueue {
 public:
  // Called on the queue's thread with a set and the errno of a failed sync
  // of one of its file systems (0: synced); commits it (StagedFiles::commit)
  // and whatever follows. It must not throw.
  using Ended = std::function<void(StagedFiles& files, int sync_error)>;

  // At most `limit` sets (at least 1) wait at once, being synced included:
  // hand() waits for room, so that a slow disk holds back the writers rather
  // than piling up temporary files.
  CommitQueue(SyncGroup& group, std::size_t limit);
  // With no thread of its own: hand() syncs the set and ends it on the
  // caller's thread before it returns, for a single writer that has nothing
  // to go on with meanwhile.
  struct OnCallersThread {};
  CommitQueue(SyncGroup& group, OnCallersThread);
  ~CommitQueue();  // finish()
  CommitQueue(const CommitQueue&) = delete;
  CommitQueue& operator=(const CommitQueue&) = delete;

  void hand(StagedFiles files, Ended ended);
  // Returns once every set handed on has ended; the thread is let go.
  void finish();

 private:
  struct Handed {
    StagedFiles files;
    Ended ended;
  };
  void run();

  SyncGroup& group_;
  const std::size_t limit_;
  std::mutex mutex_;
  std::condition_variable handed_, room_;
  std::vector<Handed> queue_;
  std::size_t waiting_ = 0;  // handed on and not ended yet
  bool finishing_ = false;
  std::thread thread_;  // last: started once the rest is ready; none on the caller's thread
};

}  // namespace kovril
