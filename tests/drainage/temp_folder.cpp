/*
 * Gives a test a fresh folder and makes it the current one, so that the file helpers below, which
 * take plain names, work inside it. The destructor returns to the previous folder and deletes the
 * new one with its contents. The current folder belongs to the whole process, so two such objects
 * must be nested and not overlap otherwise.
 */
#include "drainage/temp_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kovril::test::drainage {

TempFolder::TempFolder() : previous_(std::filesystem::current_path()) {
  std::string name = (std::filesystem::temp_directory_path() / "kovril-drainage-XXXXXX").string();
  // mkdtemp replaces the six X's in `name` itself, which then holds the real path.
  if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = name;
  std::filesystem::current_path(path_);
}

TempFolder::~TempFolder() {
  // The error codes keep both calls from throwing out of a destructor.
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + name);
}

std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + name);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool file_exists(const std::string& name) { return std::filesystem::exists(name); }

std::string fixture_path(const std::string& fixture) { return std::string(KOVRIL_TEST_DATA) + "/" + fixture; }

void copy_fixture(const std::string& fixture, const std::string& name) {
  write_file(name, read_file(fixture_path(fixture)));
}

}  // namespace kovril::test::drainage
