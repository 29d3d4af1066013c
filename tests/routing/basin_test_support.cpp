#include "routing/basin_test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kovril::test::basin {

void WorkFolder::enter() {
  previous_ = std::filesystem::current_path().string();
  std::string pattern = (std::filesystem::temp_directory_path() / "kovril-routing-XXXXXX").string();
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

std::string data_path(std::string_view fixture) { return std::string(KOVRIL_TEST_DATA) + "/" + std::string(fixture); }

std::string read_bytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  EXPECT_TRUE(in) << name << " cannot be read";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out) << name << " cannot be written";
}

void copy_data(std::string_view fixture, const std::string& name) { write_bytes(name, read_bytes(data_path(fixture))); }

namespace {

int fill(PointArray& keys, PointArray& values, const Points& points) {
  std::size_t k = 1;
  for (const auto& [key, value] : points) {
    keys.at(k) = key;
    values.at(k) = value;
    ++k;
  }
  return static_cast<int>(points.size());
}

}  // namespace

Hydrograph hydrograph_of(const Points& points) {
  Hydrograph h;
  h.count = fill(h.time, h.flow, points);
  h.start_time = h.time[1];
  h.end_time = h.time[static_cast<std::size_t>(h.count)];
  h.end_flow = h.flow[static_cast<std::size_t>(h.count)];
  return h;
}

StageStorageCurve storage_curve_of(const Points& points) {
  StageStorageCurve curve;
  curve.count = fill(curve.stage, curve.storage, points);
  return curve;
}

StageDischargeCurve discharge_curve_of(const Points& points) {
  StageDischargeCurve curve;
  curve.count = fill(curve.stage, curve.discharge, points);
  return curve;
}

std::vector<Page> pages_of(std::string_view bytes) {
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

std::vector<float> step_clocks(float start, int steps) {
  const float dt = 0.01f;  // min, as the form stores it
  std::vector<float> clock{start};
  for (int s = 1; s <= steps; ++s) clock.push_back(static_cast<float>(double(clock.back()) + double(dt)));
  return clock;
}

}  // namespace kovril::test::basin
