#include "batch/output_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/files.h"
#include "platform/on_threads.h"

namespace kovril {

namespace {

namespace fs = std::filesystem;

// The descriptors one project uses at most at a time: the file being read
// or written, the folder synced, the fonts of a PDF; and those the command
// holds besides the folders' locks (the standard streams, the font
// configuration).
constexpr std::size_t per_job = 4;
constexpr std::size_t reserved = 16;

bool is_temporary(const char* name) {
  const std::size_t prefix = std::strlen(temporary_prefix);
  return std::strncmp(name, temporary_prefix, prefix) == 0 && std::strlen(name) == prefix + 6;
}

// Removes the temporary files in the folder `fd`; returns how many. Given
// `names`, hands them the folder's entries that are left, as `folder`'s.
// The entries are read from the lock's own descriptor, which nothing else
// reads (a stream of its own would cost a copy of the descriptor and a
// buffer for each of a thousand folders).
int remove_temporaries(int fd, const std::string& folder, FolderNames* names) {
  int removed = 0;
  std::vector<std::string> left;
  const bool whole = read_entries(fd, [&](const char* name) {
    struct stat st {};
    if (is_temporary(name) && ::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        ::unlinkat(fd, name, 0) == 0)
      ++removed;
    else if (names)
      left.emplace_back(name);
  });
  // A listing that stopped part way is left for the run to read again.
  if (names && whole) names->listed(folder, left);
  return removed;
}

// Says how many temporary files were removed from `folder`, if any.
void tell_removed(int removed, const std::string& folder, std::FILE* err) {
  if (removed > 0)
    std::fprintf(err, "kovril-batch: removed %d temporary file%s that a stopped run left in %s\n", removed,
                 removed == 1 ? "" : "s", folder.c_str());
}

// Grows the process's table of descriptors to hold `count` at once while no
// other thread shares it: grown while threads do, the kernel waits for an
// RCU grace period at each doubling (Linux, expand_fdtable()), milliseconds
// each on a virtual machine, which took the side-by-side locking of a
// thousand folders from 10 ms to 33-59 ms. Beyond the limit of open files it stays
// as it is.
void grow_descriptor_table(std::size_t count) {
  const int any = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (any < 0) return;
  if (count <= static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    const int high = ::fcntl(any, F_DUPFD_CLOEXEC, static_cast<int>(count));
    if (high >= 0) ::close(high);
  }
  ::close(any);
}

}  // namespace

bool make_output_folder(const std::string& folder, std::FILE* err) {
  if (folder.empty()) return true;
  std::error_code error;
  fs::create_directories(folder, error);
  if (!error) return true;
  std::fprintf(err, "kovril-batch: cannot make the output folder %s: %s\n", folder.c_str(), error.message().c_str());
  return false;
}

namespace {

std::vector<std::string> synced(const std::vector<std::string>& folders) {
  std::vector<std::string> failures;
  for (const std::string& folder : folders) {
    try {
      sync_folder(folder);
    } catch (const FileError& error) {
      failures.push_back(error.what());
    }
  }
  return failures;
}

}  // namespace

std::vector<std::string> FolderSyncs::ended(const std::vector<std::string>& planned,
                                            const std::vector<std::string>& renamed) {
  std::vector<std::string> due;
  {
    const std::lock_guard lock(mutex_);
    for (const std::string& folder : renamed) {
      const auto at = folders_.find(folder);
      if (at == folders_.end()) due.push_back(folder);
      else at->second.renamed = true;
    }
    for (const std::string& folder : planned) {
      const auto at = folders_.find(folder);
      if (at == folders_.end() || at->second.left == 0 || --at->second.left > 0) continue;
      if (at->second.renamed) due.push_back(folder);
      at->second.renamed = false;
    }
    if (group_) {
      later_.insert(later_.end(), due.begin(), due.end());
      return {};
    }
  }
  return synced(due);
}

std::vector<std::string> FolderSyncs::stopped() {
  std::vector<std::string> due;
  {
    const std::lock_guard lock(mutex_);
    for (auto& [folder, state] : folders_)
      if (state.renamed) {
        due.push_back(folder);
        state.renamed = false;
      }
    due.insert(due.end(), later_.begin(), later_.end());
    later_.clear();
  }
  if (!group_) return synced(due);
  std::vector<std::string> failures;
  for (const FileError& failure : sync_folders(due, *group_)) failures.push_back(failure.what());
  return failures;
}

FolderLocks::~FolderLocks() { unlock(1); }

void FolderLocks::unlock(unsigned threads) {
  on_threads(fds_.size(), threads, [&](std::size_t k) { ::close(fds_[k]); });
  fds_.clear();
}

bool FolderLocks::lock_side_by_side(const std::vector<std::string>& folders, unsigned threads, std::FILE* err,
                                    FolderNames* names) {
  std::vector<int> fds(folders.size(), -1);
  std::atomic<bool> taken{false};  // by another run
  on_threads(folders.size(), threads, [&](std::size_t i) {
    fds[i] = ::open(folders[i].c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fds[i] >= 0 && ::flock(fds[i], LOCK_EX | LOCK_NB) != 0) taken = true;
  });
  if (taken) {
    for (const int fd : fds)
      if (fd >= 0) ::close(fd);
    return false;
  }
  std::vector<int> removed(folders.size(), 0);
  on_threads(folders.size(), threads, [&](std::size_t i) {
    if (fds[i] >= 0) removed[i] = remove_temporaries(fds[i], folders[i], names);
  });
  for (std::size_t i = 0; i < folders.size(); ++i) {
    if (fds[i] >= 0) fds_.push_back(fds[i]);
    tell_removed(removed[i], folders[i], err);
  }
  return true;
}

bool FolderLocks::lock(const std::vector<std::string>& folders, const StopSignals& signals, std::FILE* err,
                       unsigned threads, FolderNames* names) {
  // Room for the locks and the jobs' files, made before any thread shares the table.
  grow_descriptor_table(reserved + folders.size() + per_job * threads);
  if (threads > 1 && folders.size() > 1 && lock_side_by_side(folders, threads, err, names)) return true;
  for (const std::string& folder : folders) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) continue;
    fds_.push_back(fd);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      std::fprintf(err, "kovril-batch: another run is writing into %s; waiting for it to end\n", folder.c_str());
      std::fflush(err);
      while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR && signals.received() != 0) {
          unlock(1);
          return false;
        }
        if (errno != EINTR) break;  // a folder that takes no lock (some network file systems) is written all the same
      }
    }
    tell_removed(remove_temporaries(fd, folder, names), folder, err);
  }
  return true;
}

unsigned jobs_within_file_limit(unsigned jobs, std::size_t held, std::FILE* err) {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return jobs;
  if (limit.rlim_cur < limit.rlim_max) {
    struct rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  if (limit.rlim_cur == RLIM_INFINITY) return jobs;
  const std::size_t open = static_cast<std::size_t>(limit.rlim_cur);
  const std::size_t free = open > reserved + held ? open - reserved - held : 0;
  const auto allowed = static_cast<unsigned>(std::max<std::size_t>(1, std::min<std::size_t>(jobs, free / per_job)));
  if (allowed < jobs)
    std::fprintf(err, "kovril-batch: %u projects side by side, not %u: the limit of open files (ulimit -n %zu) allows no more\n",
                 allowed, jobs, open);
  return allowed;
}

}  // namespace kovril
