#pragma once
// What the modified rational tests share: a private working folder per test,
// the fixture curves, and the files the program writes read back as pages.

#include <string>
#include <string_view>
#include <vector>

#include "drainage/id_curve.h"
#include "ui/context.h"

namespace kovril::test {

// A fresh folder under the system's temporary folder that the test works in;
// leaving it goes back to where the test started and removes it.
class WorkFolder {
 public:
  void enter();
  void leave();
  const std::string& path() const { return path_; }

 private:
  std::string previous_;
  std::string path_;
};

std::string fixture_path(std::string_view name);

// Reads the fixture through the program's own reader, as slot 1 of the list.
IdCurve load_fixture_curve(Context& ctx, std::string_view name);

std::string read_bytes(const std::string& name);
void write_bytes(const std::string& name, std::string_view bytes);

// A report file cut at its form feeds, each page cut into its CR LF lines.
// A line end that is not CR LF stays inside the line, where a test sees it.
using Page = std::vector<std::string>;
std::vector<Page> report_pages(std::string_view bytes);

}  // namespace kovril::test
