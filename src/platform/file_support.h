#pragma once
// What the readers and the writers of files.h share; not for use outside
// the platform layer.

#include <signal.h>
#include <sys/stat.h>

#include <string>
#include <string_view>

#include "platform/run_time_error.h"

namespace kovril::file_support {

// The folder a path names its file in: "." for a bare name.
std::string folder_of(const std::string& path);
bool exists(const std::string& path);

// A missing file in a missing folder is a path that is not found.
[[noreturn]] void raise_open_error(const std::string& path, int err);
[[noreturn]] void raise_errno();

void write_all(int fd, std::string_view bytes);

// DOS refuses an empty name and a name with a NUL in it as a bad file name.
void check_name(const std::string& name);

// Every signal held back in this thread while it lives: a temporary file
// made and its name kept, or a set of files renamed into place.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

// The file a name stands for: a symbolic link is followed to the file it
// names, which is the one replaced; the link stays.
std::string replaced_path(const std::string& name);
// The same for a name already resolved (resolve_file_name); given
// `absent`, whether nothing is there at all, found by the same lstat().
std::string link_target(const std::string& resolved, bool* absent = nullptr);

// A new file gets the usual permissions, a replaced one (`old`) its own, and
// its owner and group where the system lets us keep them; rather than change
// them the replacement is refused.
void take_over_attributes(int fd, const struct stat* old);

}  // namespace kovril::file_support
