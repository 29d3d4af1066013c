// A set of files replaced together (files.h: replace_files).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "platform/file_support.h"
#include "platform/files.h"
#include "platform/sync_group.h"

namespace kovril {

using namespace file_support;

namespace {

using Pending = StagedFiles::File;

[[noreturn]] void raise_for(const std::string& path, const RunTimeError& error) {
  throw FileError(error.code(), path, 0, "cannot be written: " + std::string(error_text(error.code())));
}

// A new name beside `path`, created with the usual permissions (the umask
// applies, as it does to a file made by its name).
int create_temporary(const std::string& path, std::string& temporary) {
  static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // Seeded once a thread: a new seed for each file costs more than the file.
  thread_local std::minstd_rand pick(std::random_device{}());
  std::uniform_int_distribution<std::size_t> letter(0, sizeof letters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = folder_of(path) + "/" + temporary_prefix;
    for (int k = 0; k < 6; ++k) name += letters[letter(pick)];
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0) {
      temporary = std::move(name);  // only a name of ours is ever removed
      return fd;
    }
    if (errno != EEXIST) raise_open_error(path, errno);
  }
  raise_error(ErrorCode::PathFileAccessError);
}

// Writes the file's bytes to a temporary name and syncs them, or leaves them
// to the group's sync of its file system (its device added to `grouped`);
// the descriptor is closed again at once, so a set holds one at a time.
void write_temporary(Pending& pending, const NewFile& file, LinkRule links, const SetWriting& how,
                     std::set<dev_t>& grouped) {
  const std::string& path = pending.path;
  struct stat old {};
  // A name found free as it was staged is not looked at again.
  const bool existing =
      !pending.absent && (links == LinkRule::follow ? ::stat(path.c_str(), &old) : ::lstat(path.c_str(), &old)) == 0;
  const bool regular = existing && S_ISREG(old.st_mode);
  if (existing && S_ISDIR(old.st_mode)) raise_error(ErrorCode::PathFileAccessError);
  if (existing && !regular && links == LinkRule::follow) {
    pending.direct = true;
    pending.bytes = file.bytes;
    return;
  }
  // The rename would replace a file that may not be written.
  if (regular && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) raise_open_error(path, errno);
  const int fd = create_temporary(path, pending.temporary);
  try {
    if (regular) take_over_attributes(fd, &old);
    const bool by_group = how.sync && how.group && how.group->covers(fd, grouped);
    write_all(fd, file.bytes);
    if (how.sync && !by_group && ::fsync(fd) != 0) raise_errno();
  } catch (...) {
    ::close(fd);
    throw;
  }
  if (::close(fd) != 0) raise_errno();
}

void write_directly(const Pending& pending) {
  const int fd = ::open(pending.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_TRUNC);
  if (fd < 0) raise_open_error(pending.path, errno);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  try {
    write_all(fd, pending.bytes);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
}

void sync_folder_entries(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) raise_errno();
  const int synced = ::fsync(fd);
  ::close(fd);
  if (synced != 0) raise_errno();
}

FileError sync_failure(const std::string& folder, ErrorCode code) {
  return FileError(code, folder, 0, "cannot be synced: " + std::string(error_text(code)));
}

}  // namespace

void sync_folder(const std::string& folder) {
  try {
    sync_folder_entries(folder);
  } catch (const RunTimeError& error) {
    throw sync_failure(folder, error.code());
  }
}

std::vector<FileError> sync_folders(const std::vector<std::string>& folders, SyncGroup& group) {
  std::vector<FileError> failures;
  std::map<dev_t, std::vector<std::string>> by_device;  // the folders left to one syncfs of each
  for (const std::string& folder : folders) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::set<dev_t> device;
    if (fd < 0) {
      failures.push_back(sync_failure(folder, error_code_for_errno(errno)));
      continue;
    }
    const bool covered = group.covers(fd, device);
    const int synced = covered ? 0 : ::fsync(fd);
    const int err = errno;
    ::close(fd);
    if (covered) by_device[*device.begin()].push_back(folder);
    else if (synced != 0) failures.push_back(sync_failure(folder, error_code_for_errno(err)));
  }
  for (const auto& [device, named] : by_device)
    if (const int err = group.sync({device}); err != 0)
      for (const std::string& folder : named) failures.push_back(sync_failure(folder, error_code_for_errno(err)));
  return failures;
}

StagedFiles::StagedFiles(StagedFiles&& other) noexcept
    : files_(std::move(other.files_)), devices_(std::move(other.devices_)), names_(other.names_) {
  other.files_.clear();
}

StagedFiles& StagedFiles::operator=(StagedFiles&& other) noexcept {
  if (this != &other) {
    remove_temporaries();
    files_ = std::move(other.files_);
    devices_ = std::move(other.devices_);
    names_ = other.names_;
    other.files_.clear();
  }
  return *this;
}

StagedFiles::~StagedFiles() { remove_temporaries(); }

void StagedFiles::remove_temporaries() noexcept {
  for (File& file : files_)
    if (!file.temporary.empty()) {
      ::unlink(file.temporary.c_str());
      file.temporary.clear();
    }
}

std::vector<std::string> StagedFiles::paths() const {
  std::vector<std::string> named;
  for (const File& file : files_) named.push_back(file.named);
  return named;
}

StagedFiles stage_files(const std::vector<NewFile>& files, LinkRule links, const SetWriting& how) {
  StagedFiles staged;
  staged.names_ = how.names;
  staged.files_.reserve(files.size());
  for (const NewFile& file : files) {
    check_name(file.path);
    // A name its folder's listing does not hold is not looked for again.
    bool absent = false;
    const std::string resolved = how.names ? how.names->resolve(file.path, &absent) : resolve_file_name(file.path);
    std::string path = links == LinkRule::follow && !absent ? link_target(resolved, &absent) : resolved;
    staged.files_.push_back({file.path, std::move(path), {}, {}, false, absent});
  }
  std::size_t at = 0;
  try {
    for (; at < files.size(); ++at) write_temporary(staged.files_[at], files[at], links, how, staged.devices_);
  } catch (const RunTimeError& error) {
    staged.remove_temporaries();
    raise_for(staged.files_[at].path, error);
  }
  return staged;
}

std::set<std::string> StagedFiles::commit(int sync_error) {
  if (files_.empty()) return {};
  if (sync_error != 0) {
    // The first file the sync was for is named, as a file's own fsync names it.
    const auto first = std::find_if(files_.begin(), files_.end(), [](const File& f) { return !f.temporary.empty(); });
    const std::string path = first == files_.end() ? files_.front().path : first->path;
    remove_temporaries();
    raise_for(path, RunTimeError(error_code_for_errno(sync_error)));
  }
  std::set<std::string> folders;
  {
    const SignalsHeld held;
    for (File& file : files_) {
      if (file.temporary.empty()) continue;
      if (::rename(file.temporary.c_str(), file.path.c_str()) != 0) {
        const int err = errno;
        remove_temporaries();
        raise_for(file.path, RunTimeError(error_code_for_errno(err)));
      }
      file.temporary.clear();
      folders.insert(folder_of(file.path));
      if (names_) names_->added(file.path);
    }
  }
  for (const File& file : files_) {
    try {
      if (file.direct) write_directly(file);
    } catch (const RunTimeError& error) {
      raise_for(file.path, error);
    }
  }
  return folders;
}

void replace_files(const std::vector<NewFile>& files, LinkRule links, const SetWriting& how) {
  StagedFiles staged = stage_files(files, links, how);
  const std::set<std::string> folders = staged.commit(how.group ? how.group->sync(staged.devices()) : 0);
  if (!how.sync) return;
  if (how.folders_to_sync) {
    how.folders_to_sync->insert(how.folders_to_sync->end(), folders.begin(), folders.end());
    return;
  }
  for (const std::string& folder : folders) {
    try {
      sync_folder_entries(folder);
    } catch (const RunTimeError& error) {
      raise_for(folder, error);
    }
  }
}

}  // namespace kovril
