#include "platform/files.h"

#include "platform/file_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <strings.h>

namespace kovril {

ErrorCode error_code_for_errno(int err) {
  switch (err) {
    case ENOENT:
      return ErrorCode::FileNotFound;
    case ENOTDIR:
    case ELOOP:
      return ErrorCode::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return ErrorCode::PermissionDenied;
    case EISDIR:
    case EBUSY:
      return ErrorCode::PathFileAccessError;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return ErrorCode::BadFileName;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return ErrorCode::DiskFull;
    case EMFILE:
    case ENFILE:
      return ErrorCode::TooManyFiles;
    case ENOMEM:
      return ErrorCode::OutOfMemory;
    case ENXIO:
    case ENODEV:
      return ErrorCode::DiskNotReady;
    default:
      return ErrorCode::DeviceIoError;
  }
}

namespace file_support {

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::string folder_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

void raise_open_error(const std::string& path, int err) {
  if (err == ENOENT && !exists(folder_of(path))) raise_error(ErrorCode::PathNotFound);
  raise_error(error_code_for_errno(err));
}

void raise_errno() { raise_error(error_code_for_errno(errno)); }

void write_all(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      raise_errno();
    }
    done += static_cast<std::size_t>(n);
  }
}

void check_name(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) raise_error(ErrorCode::BadFileName);
}

}  // namespace file_support

using namespace file_support;

namespace {

// The entry of `folder` named `part` without regard to case; the first in
// name order when several differ only in case.
std::string match_in_folder(const std::string& folder, const std::string& part) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return part;
  std::string found;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string candidate = entry->d_name;
    if (::strcasecmp(candidate.c_str(), part.c_str()) == 0 && (found.empty() || candidate < found))
      found = candidate;
  }
  ::closedir(dir);
  return found.empty() ? part : found;
}

}  // namespace

bool read_entries(int fd, const std::function<void(const char* name)>& each) {
  alignas(dirent64) char buffer[8192];
  ssize_t got = 0;
  while ((got = ::getdents64(fd, buffer, sizeof buffer)) > 0) {
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      at += entry->d_reclen;
      each(entry->d_name);
    }
  }
  return got == 0;
}

std::string resolve_file_name(const std::string& name) {
  if (name.empty() || exists(name)) return name;
  std::string resolved;
  std::size_t start = 0;
  if (name.front() == '/') {
    resolved = "/";
    start = 1;
  }
  while (start <= name.size()) {
    const std::size_t slash = name.find('/', start);
    const std::size_t end = slash == std::string::npos ? name.size() : slash;
    const std::string part = name.substr(start, end - start);
    if (!part.empty() && part != "." && part != "..") {
      const std::string folder = resolved.empty() ? std::string() : resolved;
      const std::string as_written = folder + part;
      resolved = exists(as_written) ? as_written : folder + match_in_folder(folder, part);
    } else {
      resolved += part;
    }
    if (slash == std::string::npos) break;
    resolved += '/';
    start = slash + 1;
  }
  return resolved;
}

namespace {

struct FdCloser {
  int fd;
  ~FdCloser() { ::close(fd); }
};

}  // namespace

InputFile InputFile::open(const std::string& name, std::size_t size_limit) {
  check_name(name);
  // The name as written first, as resolve_file_name takes it when it is
  // there; only a name not found so is looked for whatever its case.
  constexpr int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  std::string path = name;
  int fd = ::open(path.c_str(), flags);
  if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
    path = resolve_file_name(name);
    fd = ::open(path.c_str(), flags);
  }
  if (fd < 0) raise_open_error(path, errno);
  const FdCloser closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) raise_errno();
  if (S_ISDIR(st.st_mode)) throw FileError(ErrorCode::PathFileAccessError, name, 0, "a folder, not a file");
  if (!S_ISREG(st.st_mode))
    throw FileError(ErrorCode::PathFileAccessError, name, 0, "not a regular file (a device or a FIFO)");
  const auto too_large = [&] {
    throw FileError(ErrorCode::InputPastEnd, name, 0,
                    "larger than " + std::to_string(size_limit) + " bytes, more than any file of its kind");
  };
  const auto size = static_cast<std::size_t>(st.st_size);
  if (size > size_limit) too_large();
  // The file may still grow while it is read: one byte past the limit is
  // read at most, to find that out.
  const std::size_t most = size_limit == any_size ? any_size : size_limit + 1;
  std::string bytes(size + 1, '\0');
  std::size_t done = 0;
  for (;;) {
    if (done == bytes.size()) {
      if (done >= most) too_large();
      bytes.resize(std::min(most, done + std::max<std::size_t>(done, 8192)));
    }
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      raise_errno();
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
    // A regular file gives less than was asked for only at its end.
    if (done < bytes.size()) break;
  }
  bytes.resize(done);
  return InputFile(std::move(bytes));
}

}  // namespace kovril
