#include "drainage/drainage_screens.h"

#include <algorithm>

namespace kovril::test::drainage {

FlowsFormKeys worked_example_keys() {
  return FlowsFormKeys{"Worked example", "report.txt", "1", "100", "1", "600", ".01", "4", "1", ".03", ".3", ".7",
                       {"test.id"}};
}

void set_worked_example(ProjectInputs& in) {
  in.job_description = padded("Worked example");
  in.report_file = padded("REPORT.TXT");
  in.drainage_area = padded("1");
  in.overland_length = padded("100");
  in.overland_slope = padded("1");
  in.channel_length = padded("600");
  in.channel_slope = padded(".01");
  in.channel_width = padded("4");
  in.channel_depth = padded("1");
  in.mannings_n = padded(".03");
  in.pre_runoff_coefficient = padded(".3");
  in.post_runoff_coefficient = padded(".7");
  in.id_curve_file(1) = padded("TEST.ID");
  in.id_curve_file_count = 1;
}

void DrainageScreenTest::type_table_row(std::string_view description, std::string_view area, std::string_view c) {
  press({enter});
  enter_text(description);
  enter_text(area);
  enter_text(c);
}

void DrainageScreenTest::type_flows_form(const FlowsFormKeys& keys) {
  for (const auto* field : {&keys.job_description, &keys.report_file, &keys.drainage_area, &keys.overland_length,
                            &keys.overland_slope, &keys.channel_length, &keys.channel_slope, &keys.channel_width,
                            &keys.channel_depth, &keys.mannings_n, &keys.pre_coefficient, &keys.post_coefficient}) {
    if (*field) {
      press({enter});
      enter_text(**field);
    } else {
      press({down});
    }
  }
  // The walk down the list: each name confirmed opens the next slot; an empty
  // slot ends it (after the sixth name the walk ends by itself).
  press({enter});
  for (const std::string& name : keys.curve_files) enter_text(name);
  if (keys.curve_files.size() < 6) press({enter});
}

std::pair<std::size_t, std::size_t> DrainageScreenTest::accept_and_run(std::initializer_list<Key> then) {
  const std::size_t after_accept = press({space}) + 1;
  const std::size_t after_then = press(then) + then.size();
  press({esc, esc});
  run();
  return {after_accept, after_then};
}

int marker_row(const Console& screen) {
  int found = 0;
  for (int row = 3; row <= 23; ++row)
    if (screen.at(row, 3).ch == 0x10) found = found ? -1 : row;
  return found;
}

std::vector<std::string> report_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "last line has no CR LF: " << bytes.substr(start);
      lines.push_back(bytes.substr(start));
      break;
    }
    std::string line = bytes.substr(start, end - start);
    if (line.find_first_of("\r\n") != std::string::npos) ADD_FAILURE() << "lone CR or LF in: " << line;
    lines.push_back(std::move(line));
    start = end + 2;
  }
  return lines;
}

namespace {

bool starts_with(const std::string& line, std::string_view head) { return line.compare(0, head.size(), head) == 0; }

std::string masked(const std::string& line) {
  if (starts_with(line, "DATE: ")) return "DATE: (masked)";
  if (starts_with(line, "TIME: ")) return "TIME: (masked)";
  return line;
}

}  // namespace

void expect_report_like_fixture(const std::string& report, const std::string& fixture) {
  const std::vector<std::string> actual = report_lines(report);
  const std::vector<std::string> expected = report_lines(read_bytes(fixture_path(fixture)));
  for (std::size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
    const std::string a = i < actual.size() ? masked(actual[i]) : "(no line)";
    const std::string e = i < expected.size() ? masked(expected[i]) : "(no line)";
    EXPECT_EQ(a, e) << fixture << ", line " << i + 1;
  }
  int dates = 0, times = 0;
  for (const std::string& line : actual) {
    if (starts_with(line, "DATE: ")) {
      ++dates;
      EXPECT_EQ(line, "DATE: 12-21-2026");
    }
    if (starts_with(line, "TIME: ")) {
      ++times;
      EXPECT_EQ(line, "TIME: 14:05:09");
    }
  }
  const auto pages = std::count_if(expected.begin(), expected.end(),
                                   [](const std::string& line) { return starts_with(line, "DATE: "); });
  EXPECT_EQ(dates, pages);
  EXPECT_EQ(times, pages);
}

}  // namespace kovril::test::drainage
