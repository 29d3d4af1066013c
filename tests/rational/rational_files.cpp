#include "rational/rational_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace kovril::test {

void WorkFolder::enter() {
  previous_ = std::filesystem::current_path().string();
  std::string pattern = (std::filesystem::temp_directory_path() / "kovril-rational-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  path_ = pattern;
  ASSERT_EQ(::chdir(path_.c_str()), 0);
}

void WorkFolder::leave() {
  if (path_.empty()) return;
  EXPECT_EQ(::chdir(previous_.c_str()), 0);
  std::filesystem::remove_all(path_);
  path_.clear();
}

std::string fixture_path(std::string_view name) { return std::string(KOVRIL_TEST_DATA) + "/" + std::string(name); }

IdCurve load_fixture_curve(Context& ctx, std::string_view name) {
  ctx.inputs.id_curve_file(1) = fixture_path(name);
  IdCurve curve;
  read_id_curve(ctx, curve, 1);
  return curve;
}

std::string read_bytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  EXPECT_TRUE(in) << name << " cannot be read";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out) << name << " cannot be written";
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
    if (ff < crlf) {
      // A page that ends without its last line end keeps that piece as a line.
      pages.back().emplace_back(bytes.substr(start, ff - start));
      start = ff;
      continue;
    }
    if (crlf == std::string_view::npos) {
      pages.back().emplace_back(bytes.substr(start));
      break;
    }
    pages.back().emplace_back(bytes.substr(start, crlf - start));
    start = crlf + 2;
  }
  return pages;
}

}  // namespace kovril::test
