#include "platform/sync_group.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace kovril {

namespace {

// syncfs() reports a write that failed since the descriptor was opened from
// Linux 5.8 on; before, it returned 0.
bool syncfs_reports_failures() {
  struct utsname name {};
  int major = 0, minor = 0;
  if (::uname(&name) != 0 || std::sscanf(name.release, "%d.%d", &major, &minor) != 2) return false;
  return major > 5 || (major == 5 && minor >= 8);
}

// Local disk file systems whose syncfs() writes every dirty file and
// commits the journal, as sync() does.
bool synced_whole(int fd) {
  struct statfs fs {};
  if (::fstatfs(fd, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:  // ext2, ext3 and ext4
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
      return true;
    default:
      return false;
  }
}

}  // namespace

FileSystemSync system_file_system_sync() {
  if (!syncfs_reports_failures()) return {[](int) { return false; }, [](int) { return 0; }};
  return {synced_whole, [](int fd) { return ::syncfs(fd) == 0 ? 0 : errno; }};
}

SyncGroup::SyncGroup(FileSystemSync how) : how_(std::move(how)) {}

SyncGroup::~SyncGroup() {
  for (const auto& [device, fd] : watched_) ::close(fd);
}

bool SyncGroup::covers(int fd, std::set<dev_t>& devices) {
  struct stat file {};
  if (::fstat(fd, &file) != 0) return false;
  const std::lock_guard lock(mutex_);
  auto at = watched_.find(file.st_dev);
  if (at == watched_.end()) {
    // A descriptor opened now sees every failed write from now on: a
    // duplicate of this file's, made before its first byte is written.
    const int own = how_.synced_whole(fd) ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
    at = watched_.emplace(file.st_dev, own).first;
  }
  if (at->second < 0) return false;
  devices.insert(file.st_dev);
  return true;
}

int SyncGroup::sync(const std::set<dev_t>& devices) {
  if (devices.empty()) return 0;
  Waiter self{&devices};
  std::unique_lock lock(mutex_);
  waiting_.push_back(&self);
  while (!self.done) {
    if (syncing_) {
      synced_.wait(lock);
      continue;
    }
    // This caller syncs for everyone waiting, itself among them.
    syncing_ = true;
    std::vector<Waiter*> group;
    group.swap(waiting_);
    std::set<dev_t> all;
    for (const Waiter* w : group) all.insert(w->devices->begin(), w->devices->end());
    std::map<dev_t, int> fds;
    for (const dev_t device : all)
      if (!failed_.contains(device)) fds[device] = watched_.at(device);
    lock.unlock();
    std::map<dev_t, int> failed;
    for (const auto& [device, fd] : fds)
      if (const int error = how_.sync(fd); error != 0) failed[device] = error;
    lock.lock();
    failed_.merge(failed);
    for (Waiter* w : group) {
      w->error = failure_locked(*w->devices);
      w->done = true;
    }
    syncing_ = false;
    synced_.notify_all();
  }
  return self.error;
}

int SyncGroup::failure(const std::set<dev_t>& devices) {
  const std::lock_guard lock(mutex_);
  return failure_locked(devices);
}

int SyncGroup::failure_locked(const std::set<dev_t>& devices) const {
  for (const dev_t device : devices)
    if (const auto at = failed_.find(device); at != failed_.end()) return at->second;
  return 0;
}

}  // namespace kovril
