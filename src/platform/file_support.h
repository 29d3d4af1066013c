#pragma once
// What the readers and the writers of files.h share; not for use outside
// the platform layer.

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

}  // namespace kovril::file_support
