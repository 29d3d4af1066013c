#pragma once
// What the fuzz targets of the file readers share: the input as a file the
// reader opens by name, and the check that makes a broken expectation a
// fault.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>


namespace kovril::fuzz {

// Aborting is how a fuzz target reports a fault.
inline void expect(bool condition) {
  if (!condition) std::abort();
}

// The bytes as a file of their own in the system's temporary folder, named
// from `prefix`; removed when the run is done.
class InputFile {
 public:
  InputFile(const std::uint8_t* data, std::size_t size, const char* prefix) {
    const char* folder = std::getenv("TMPDIR");
    name_ = std::string(folder && *folder ? folder : "/tmp") + "/" + prefix + "_XXXXXX";
    const int fd = ::mkstemp(name_.data());
    expect(fd >= 0);
    for (std::size_t done = 0; done < size;) {
      const ssize_t n = ::write(fd, data + done, size - done);
      expect(n > 0);
      done += static_cast<std::size_t>(n);
    }
    ::close(fd);
  }
  ~InputFile() { ::unlink(name_.c_str()); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

}  // namespace kovril::fuzz
