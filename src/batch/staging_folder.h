#pragma once
// A folder of its own in the system's temporary folder where a batch run
// writes the report and the inflow hydrograph file as the computations make
// them; nothing reaches the output folder until the run has succeeded, and
// then every file is written whole (platform/files.h: replace_file).

#include <string>

namespace kovril {

class StagingFolder {
 public:
  StagingFolder();  // throws std::runtime_error when it cannot be made
  ~StagingFolder();  // removes the folder and what is in it
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;

  // The path of `name` in the folder.
  std::string path(const std::string& name) const { return folder_ + "/" + name; }

 private:
  std::string folder_;
};

}  // namespace kovril
