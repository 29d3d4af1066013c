#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/file_support.h"
#include "platform/files.h"

namespace kovril {

using namespace file_support;

namespace {

// The temporary files being written, for the handler of a signal that ends
// the program: it gets nothing but the signal number, so the names wait for
// it here, each written before its file exists. Like the terminal's restore
// bytes (terminal/signal_restore.cpp) this is state prepared for a signal
// handler, the one kind of mutable global the program has. A slot is free
// (0), being filled (1) or holds a name (2); a file that finds no free slot
// is written all the same, without the handler's care.
struct TemporaryNames {
  static constexpr int slots = 16;
  std::atomic<int> state[slots];
  char names[slots][PATH_MAX];
};
TemporaryNames temporary_names;

int keep_name(const std::string& name) {
  if (name.size() >= PATH_MAX) return -1;
  for (int slot = 0; slot < TemporaryNames::slots; ++slot) {
    int expected = 0;
    if (!temporary_names.state[slot].compare_exchange_strong(expected, 1)) continue;
    std::memcpy(temporary_names.names[slot], name.c_str(), name.size() + 1);
    temporary_names.state[slot].store(2);
    return slot;
  }
  return -1;
}

void forget_name(int slot) {
  if (slot >= 0) temporary_names.state[slot].store(0);
}

}  // namespace

namespace file_support {

SignalsHeld::SignalsHeld() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before_);
}

SignalsHeld::~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

std::string replaced_path(const std::string& name) { return link_target(resolve_file_name(name)); }

std::string link_target(const std::string& resolved, bool* absent) {
  std::string path = resolved;
  struct stat link {};
  const bool found = ::lstat(path.c_str(), &link) == 0;
  if (absent) *absent = !found && errno == ENOENT;
  if (found && S_ISLNK(link.st_mode)) {
    if (char* target = ::realpath(path.c_str(), nullptr)) {
      path = target;
      std::free(target);
    }
  }
  return path;
}

void take_over_attributes(int fd, const struct stat* old) {
  mode_t mode = 0;
  if (old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) raise_errno();
    if ((now.st_uid != old->st_uid || now.st_gid != old->st_gid) && ::fchown(fd, old->st_uid, old->st_gid) != 0)
      raise_error(ErrorCode::PermissionDenied);
    mode = old->st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd, mode) != 0) raise_errno();
}

}  // namespace file_support

namespace {

void copy_into(int from, int to) {
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(from, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) raise_errno();
    if (n == 0) return;
    write_all(to, std::string_view(chunk, static_cast<std::size_t>(n)));
  }
}

}  // namespace

void remove_temporary_files() noexcept {
  for (int slot = 0; slot < TemporaryNames::slots; ++slot)
    if (temporary_names.state[slot].load() == 2) ::unlink(temporary_names.names[slot]);
}

const std::string* MemoryFiles::find(const std::string& name) const {
  const auto at = files_.find(name);
  return at == files_.end() ? nullptr : &at->second;
}

OutputFile OutputFile::open_with(const std::string& name, bool append, MemoryFiles* memory) {
  check_name(name);
  OutputFile file;
  if (memory) {
    file.memory_ = memory;
    file.path_ = name;
    if (const std::string* old = memory->find(name); append && old) file.buffer_ = *old;
    return file;
  }
  file.path_ = replaced_path(name);
  const char* path = file.path_.c_str();
  struct stat old {};
  const bool existing = ::stat(path, &old) == 0;
  if (existing && S_ISDIR(old.st_mode)) raise_error(ErrorCode::PathFileAccessError);
  if (existing && !S_ISREG(old.st_mode)) {
    // A device is written as it is. A FIFO with no reader is not waited for.
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (append ? O_APPEND : O_TRUNC));
    if (fd < 0) raise_open_error(file.path_, errno);
    file.fd_ = fd;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return file;
  }
  // The rename would replace a file that may not be written.
  if (existing && ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) != 0) raise_open_error(file.path_, errno);

  std::string temporary = folder_of(file.path_) + "/.kovril-XXXXXX";
  {
    const SignalsHeld held;
    file.fd_ = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (file.fd_ < 0) raise_open_error(file.path_, errno);
    file.temporary_ = keep_name(temporary);
  }
  file.temporary_path_ = std::move(temporary);
  try {
    take_over_attributes(file.fd_, existing ? &old : nullptr);
    if (append && existing) {
      const int from = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
      if (from < 0) raise_errno();
      try {
        copy_into(from, file.fd_);
      } catch (...) {
        ::close(from);
        throw;
      }
      ::close(from);
    }
  } catch (...) {
    file.discard();
    throw;
  }
  return file;
}

OutputFile OutputFile::create(const std::string& name, MemoryFiles* memory) { return open_with(name, false, memory); }

OutputFile OutputFile::append(const std::string& name, MemoryFiles* memory) { return open_with(name, true, memory); }

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(other.fd_),
      memory_(other.memory_),
      buffer_(std::move(other.buffer_)),
      path_(std::move(other.path_)),
      temporary_path_(std::move(other.temporary_path_)),
      temporary_(other.temporary_),
      failed_(other.failed_) {
  other.fd_ = -1;
  other.memory_ = nullptr;
  other.temporary_ = -1;
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    finish_quietly();
    fd_ = other.fd_;
    memory_ = other.memory_;
    buffer_ = std::move(other.buffer_);
    path_ = std::move(other.path_);
    temporary_path_ = std::move(other.temporary_path_);
    temporary_ = other.temporary_;
    failed_ = other.failed_;
    other.fd_ = -1;
    other.memory_ = nullptr;
    other.temporary_ = -1;
  }
  return *this;
}

// Unwinding after an error: what was written so far takes the file's place,
// unless writing it failed.
OutputFile::~OutputFile() { finish_quietly(); }

void OutputFile::finish_quietly() noexcept {
  if (!is_open()) return;
  if (failed_) {
    discard();
    return;
  }
  try {
    finish();
  } catch (...) {
  }
}

void OutputFile::discard() noexcept {
  memory_ = nullptr;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  buffer_.clear();
  remove_temporary();
}

void OutputFile::remove_temporary() noexcept {
  if (!temporary_path_.empty()) ::unlink(temporary_path_.c_str());
  temporary_path_.clear();
  forget_name(std::exchange(temporary_, -1));
}

void OutputFile::flush() {
  const std::string bytes = std::exchange(buffer_, {});
  try {
    write_all(fd_, bytes);
  } catch (...) {
    failed_ = true;
    throw;
  }
}

void OutputFile::write(std::string_view bytes) {
  if (!is_open()) raise_error(ErrorCode::BadFileNameOrNumber);
  buffer_.append(bytes);
  if (!memory_ && buffer_.size() >= 8192) flush();
}

void OutputFile::write_line(std::string_view text) {
  if (!is_open()) raise_error(ErrorCode::BadFileNameOrNumber);
  buffer_.append(text).append("\r\n", 2);
  if (!memory_ && buffer_.size() >= 8192) flush();
}

void OutputFile::finish() {
  if (MemoryFiles* memory = std::exchange(memory_, nullptr)) {
    memory->put(path_, std::exchange(buffer_, {}));
    return;
  }
  const int fd = std::exchange(fd_, -1);
  const std::string bytes = std::exchange(buffer_, {});
  bool closed = false;
  try {
    write_all(fd, bytes);
    if (!temporary_path_.empty() && ::fsync(fd) != 0) raise_errno();
    closed = true;
    if (::close(fd) != 0) raise_errno();
    if (!temporary_path_.empty() && ::rename(temporary_path_.c_str(), path_.c_str()) != 0) raise_errno();
  } catch (...) {
    if (!closed) ::close(fd);
    remove_temporary();
    throw;
  }
  temporary_path_.clear();
  forget_name(std::exchange(temporary_, -1));
}

void OutputFile::close() {
  if (!is_open()) return;
  if (failed_) {
    discard();
    raise_error(ErrorCode::DeviceIoError);
  }
  finish();
}

void replace_file(const std::string& name, std::string_view bytes) {
  OutputFile file = OutputFile::create(name);
  file.write(bytes);
  file.close();
}

}  // namespace kovril
