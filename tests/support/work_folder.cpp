#include "support/work_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kovril::test {

WorkFolder::~WorkFolder() { leave(); }

void WorkFolder::enter() {
  if (!path_.empty()) throw std::logic_error("the work folder is entered already");
  std::string pattern = (std::filesystem::temp_directory_path() / "kovril-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make " + pattern + ": " + std::strerror(errno));
  previous_ = std::filesystem::current_path();
  path_ = pattern;
  std::filesystem::current_path(path_);
}

void WorkFolder::leave() {
  if (path_.empty()) return;
  std::error_code error;
  std::filesystem::current_path(previous_, error);
  EXPECT_FALSE(error) << "cannot go back to " << previous_.string() << ": " << error.message();
  std::filesystem::remove_all(path_, error);
  path_.clear();
}

std::string fixture_path(std::string_view fixture) { return std::string(KOVRIL_TEST_DATA) + "/" + std::string(fixture); }

std::string read_bytes(const std::filesystem::path& name) {
  std::ifstream in(name, std::ios::binary);
  EXPECT_TRUE(in) << name.string() << " cannot be read";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const std::filesystem::path& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  EXPECT_TRUE(out) << name.string() << " cannot be written";
}

void copy_fixture(std::string_view fixture, const std::filesystem::path& name) {
  write_bytes(name, read_bytes(fixture_path(fixture)));
}

std::vector<Page> report_pages(std::string_view bytes) {
  std::vector<Page> pages(1);
  std::size_t start = 0;
  while (start < bytes.size()) {
    if (bytes[start] == '\f') {
      pages.emplace_back();
      ++start;
      continue;
    }
    const std::size_t crlf = bytes.find("\r\n", start);
    const std::size_t ff = bytes.find('\f', start);
    const std::size_t end = std::min(crlf, ff);
    if (end == std::string_view::npos) {
      pages.back().emplace_back(bytes.substr(start));
      break;
    }
    pages.back().emplace_back(bytes.substr(start, end - start));
    start = end == crlf ? crlf + 2 : ff;
  }
  return pages;
}

}  // namespace kovril::test
