#include "platform/commit_queue.h"

#include <algorithm>
#include <set>
#include <utility>

namespace kovril {

CommitQueue::CommitQueue(SyncGroup& group, std::size_t limit)
    : group_(group), limit_(std::max<std::size_t>(limit, 1)), thread_([this] { run(); }) {}

CommitQueue::CommitQueue(SyncGroup& group, OnCallersThread) : group_(group), limit_(1) {}

CommitQueue::~CommitQueue() { finish(); }

void CommitQueue::hand(StagedFiles files, Ended ended) {
  if (!thread_.joinable()) {
    group_.sync(files.devices());
    ended(files, group_.failure(files.devices()));
    return;
  }
  std::unique_lock lock(mutex_);
  room_.wait(lock, [&] { return waiting_ < limit_; });
  ++waiting_;
  queue_.push_back({std::move(files), std::move(ended)});
  handed_.notify_one();
}

void CommitQueue::finish() {
  {
    const std::lock_guard lock(mutex_);
    finishing_ = true;
  }
  handed_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void CommitQueue::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    handed_.wait(lock, [&] { return !queue_.empty() || finishing_; });
    if (queue_.empty()) return;
    std::vector<Handed> taken;
    taken.swap(queue_);
    lock.unlock();
    // Every set taken was written before this sync begins, so it covers them all.
    std::set<dev_t> devices;
    for (const Handed& h : taken) devices.insert(h.files.devices().begin(), h.files.devices().end());
    group_.sync(devices);
    for (Handed& h : taken) h.ended(h.files, group_.failure(h.files.devices()));
    const std::size_t ended = taken.size();
    taken.clear();  // a set's temporary files left are removed before there is room again
    lock.lock();
    waiting_ -= ended;
    room_.notify_all();
  }
}

}  // namespace kovril
