// Any bytes as a project file, run as `kovril-batch run --out OUT` with its
// outputs beside the example projects' curves and basin tables. A run may
// refuse the project; whatever it writes must be whole: the JSON parses, the
// SVG figures are well-formed XML, no temporary file is left, and nothing
// is written outside OUT.

#include <expat.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "batch/batch_runner.h"
#include "fuzz_support.h"
#include "platform/doubles.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;
using kovril::fuzz::expect;

// A folder of its own with the examples' curves and basin tables, made once
// and removed when the fuzzer ends.
struct Place {
  fs::path folder;
  std::set<std::string> entries;  // what it holds before a run
  std::FILE* sink;

  Place() {
    std::string pattern = (fs::temp_directory_path() / "kovril-run-fuzz-XXXXXX").string();
    expect(::mkdtemp(pattern.data()) != nullptr);
    folder = pattern;
    for (const auto& entry : fs::directory_iterator(KOVRIL_EXAMPLES))
      if (entry.path().extension() != ".DAT") fs::copy_file(entry.path(), folder / entry.path().filename());
    std::ofstream(folder / "P.DAT").put('\n');
    for (const auto& entry : fs::directory_iterator(folder)) entries.insert(entry.path().filename().string());
    sink = std::fopen("/dev/null", "w");
    expect(sink != nullptr);
  }
  ~Place() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

std::string bytes_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool well_formed_xml(const std::string& text) {
  XML_Parser parser = XML_ParserCreate(nullptr);
  const bool ok = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Place place;
  {
    std::ofstream project(place.folder / "P.DAT", std::ios::binary | std::ios::trunc);
    project.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const fs::path out = place.folder / "out";
  kovril::BatchOptions options;
  options.out_folder = out.string();
  // Every output but --figures-png: the same figures as the SVG, drawn at
  // 300 dpi, which takes a hundred times longer than all the rest here.
  kovril::OutputChoice& every = options.choice;
  every.png = every.json = every.all_storms = every.drain = every.pdf = every.svg = true;
  options.quiet = true;
  options.jobs = 1;
  kovril::FixedClock clock{kovril::DateTime{2026, 12, 21, 14, 5, 9}};
  const int status = kovril::run_projects({(place.folder / "P.DAT").string()}, options, clock, place.sink, place.sink);
  // Ran, not run, refused before anything runs (two files of one name), a
  // design check failed.
  expect(status >= 0 && status <= 3);
  if (status == 2) expect(fs::is_empty(out));

  for (const auto& entry : fs::recursive_directory_iterator(out)) {
    const fs::path& path = entry.path();
    expect(path.filename().string().rfind(kovril::temporary_prefix, 0) != 0);
    // The run's own JSON and figures; the project may give its report or
    // hydrograph file any name, ".svg" included, and that file is text.
    const std::string name = path.filename().string();
    if (name == "P.json") expect(nlohmann::json::accept(bytes_of(path)));
    if (name.rfind("P-", 0) == 0 && path.extension() == ".svg") expect(well_formed_xml(bytes_of(path)));
  }
  std::set<std::string> entries;
  for (const auto& entry : fs::directory_iterator(place.folder)) entries.insert(entry.path().filename().string());
  entries.erase("out");
  expect(entries == place.entries);
  fs::remove_all(out);
  return 0;
}
