#pragma once
// What tests that work on real files share: a folder of the test's own to
// work in, the fixtures of tests/data, files read and written byte for byte,
// and a report file cut into pages and lines.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kovril::test {

// A fresh folder under the system's temporary folder. From enter() to
// leave() the test works in it, so that the file names the program uses
// without a folder are created and looked for there; leave() goes back to
// where the test was and removes the folder. Leaving a folder never entered
// does nothing, and one still entered is left when this goes.
class WorkFolder {
 public:
  WorkFolder() = default;
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  // Throws when the folder cannot be made or entered: a test must not go on
  // writing wherever it happens to be.
  void enter();
  void leave();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// A file of tests/data.
std::string fixture_path(std::string_view fixture);

// A file that cannot be read fails the test and reads as empty; one that
// cannot be written fails the test.
std::string read_bytes(const std::filesystem::path& name);
void write_bytes(const std::filesystem::path& name, std::string_view bytes);
// The fixture's bytes under `name`, in the current folder unless `name` says otherwise.
void copy_fixture(std::string_view fixture, const std::filesystem::path& name);

// A report file cut at its form feeds, each page cut at its CR LF line ends.
// A lone CR or LF stays inside its line, where a comparison shows it; a page
// that ends without its last line end keeps that piece as a line.
using Page = std::vector<std::string>;
std::vector<Page> report_pages(std::string_view bytes);

}  // namespace kovril::test
