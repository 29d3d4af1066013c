#include "batch/output_folder.h"

#include <filesystem>
#include <system_error>

namespace kovril {

bool make_output_folder(const std::string& folder, std::FILE* err) {
  if (folder.empty()) return true;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error) return true;
  std::fprintf(err, "kovril-batch: cannot make the output folder %s: %s\n", folder.c_str(), error.message().c_str());
  return false;
}

}  // namespace kovril
