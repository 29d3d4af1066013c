#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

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

std::string folder_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A missing file in a missing folder is a path that is not found.
[[noreturn]] void raise_open_error(const std::string& path, int err) {
  if (err == ENOENT && !exists(folder_of(path))) raise(ErrorCode::PathNotFound);
  raise(error_code_for_errno(err));
}

[[noreturn]] void raise_errno() { raise(error_code_for_errno(errno)); }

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
  // DOS refuses an empty name and a name with a NUL in it as a bad file name.
  if (name.empty() || name.find('\0') != std::string::npos) raise(ErrorCode::BadFileName);
}
}  // namespace

InputFile InputFile::open(const std::string& name) {
  check_name(name);
  const std::string path = resolve_file_name(name);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) raise_open_error(path, errno);
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    raise(ErrorCode::PathFileAccessError);
  }
  std::string bytes;
  char chunk[8192];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      raise(error_code_for_errno(err));
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return InputFile(std::move(bytes));
}

OutputFile OutputFile::open_with(const std::string& name, int flags) {
  check_name(name);
  const std::string path = resolve_file_name(name);
  const int fd = ::open(path.c_str(), flags | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) raise_open_error(path, errno);
  return OutputFile(fd);
}

OutputFile OutputFile::create(const std::string& name) {
  return open_with(name, O_CREAT | O_TRUNC);
}

OutputFile OutputFile::append(const std::string& name) {
  return open_with(name, O_CREAT | O_APPEND);
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(other.fd_), buffer_(std::move(other.buffer_)) {
  other.fd_ = -1;
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    buffer_ = std::move(other.buffer_);
    other.fd_ = -1;
  }
  return *this;
}

OutputFile::~OutputFile() {
  if (fd_ < 0) return;
  // Unwinding after an error: what was written so far stays in the file.
  try {
    flush();
  } catch (const RunTimeError&) {
  }
  ::close(fd_);
}

void OutputFile::flush() {
  const std::string bytes = std::move(buffer_);
  buffer_.clear();
  write_all(fd_, bytes);
}

void OutputFile::write(std::string_view bytes) {
  if (fd_ < 0) raise(ErrorCode::BadFileNameOrNumber);
  buffer_.append(bytes);
  if (buffer_.size() >= 8192) flush();
}

void OutputFile::close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  try {
    flush();
  } catch (const RunTimeError&) {
    ::close(fd);
    fd_ = -1;
    throw;
  }
  fd_ = -1;
  if (::close(fd) != 0) raise_errno();
}

}  // namespace kovril

namespace kovril {

void replace_file(const std::string& name, std::string_view bytes) {
  check_name(name);
  std::string path = resolve_file_name(name);
  // Under a linked name the file the link names is replaced; the link stays.
  struct stat link {};
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    if (char* target = ::realpath(path.c_str(), nullptr)) {
      path = target;
      std::free(target);
    }
  }
  struct stat old {};
  const bool existing = ::stat(path.c_str(), &old) == 0;
  if (existing && S_ISDIR(old.st_mode)) raise(ErrorCode::PathFileAccessError);
  if (existing && !S_ISREG(old.st_mode)) {
    OutputFile device = OutputFile::create(path);
    device.write(bytes);
    device.close();
    return;
  }

  std::string temp = folder_of(path) + "/.kovril-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) raise_open_error(path, errno);
  bool closed = false;
  try {
    // A new file gets the usual permissions, a replaced one keeps its own.
    mode_t mode = 0;
    if (existing) {
      mode = old.st_mode & 07777;
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) raise_errno();
    write_all(fd, bytes);
    if (::fsync(fd) != 0) raise_errno();
    closed = true;
    if (::close(fd) != 0) raise_errno();
  } catch (...) {
    if (!closed) ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    raise(error_code_for_errno(err));
  }
}

}  // namespace kovril
