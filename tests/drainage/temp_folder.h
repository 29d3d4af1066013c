#pragma once
// A test's own working folder: files the program names without a folder are
// created and looked for there.

#include <filesystem>
#include <string>
#include <string_view>

namespace kovril::test::drainage {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// Files in the current folder, byte for byte.
void write_file(const std::string& name, std::string_view bytes);
std::string read_file(const std::string& name);
bool file_exists(const std::string& name);
// Copies a fixture of tests/data into the current folder under `name`.
void copy_fixture(const std::string& fixture, const std::string& name);
std::string fixture_path(const std::string& fixture);

}  // namespace kovril::test::drainage
