// The drainage report file: created anew by every drainage computation, its
// pages parted by form feeds, and the land-use page only for tables with rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "drainage/drainage_screens.h"

namespace kovril::test::drainage {
namespace {

class DrainageReportTest : public DrainageScreenTest {
 protected:
  void SetUp() override {
    DrainageScreenTest::SetUp();
    copy_fixture("id_test.txt", "test.id");
    set_worked_example(ctx.inputs);
  }
  // Accept on the form as it stands, the result screen dismissed, back to the
  // menu and out; the report written.
  std::vector<std::string> compute(const std::string& written_as = "REPORT.TXT") {
    open_flows_form();
    press({space, space, esc});
    run();
    EXPECT_EQ(ctx.shell.report_written, 1);
    return report_lines(read_bytes(written_as));
  }
};

void add_rows(AreaTable& table, std::initializer_list<AreaRow> rows) {
  int k = 1;
  for (const AreaRow& row : rows) table.row(k++) = row;
  table.row_count = k;  // the next row is the entry row
}

// A row as the table's edits store it.
AreaRow row(const char* description, const char* area, const char* c) {
  return AreaRow{padded(description), right_aligned(area, 9), right_aligned(c, 5)};
}

// The lines of page `page` (1 to 3), its header included.
std::vector<std::string> page_lines(const std::vector<std::string>& lines, int page) {
  std::vector<std::string> out;
  int current = 1;
  for (const std::string& line : lines) {
    if (!line.empty() && line.front() == '\f') ++current;
    if (current == page) out.push_back(line);
  }
  return out;
}

int page_count(const std::vector<std::string>& lines) {
  return 1 + static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
           return line.find('\f') != std::string::npos;
         }));
}

TEST_F(DrainageReportTest, AnOlderFileIsReplacedEvenAfterAReportWasWritten) {
  // A longer file, as a detention report appended to an earlier one leaves it.
  write_bytes("REPORT.TXT", std::string(20000, '#') + "\r\n\fOLD DETENTION REPORT\r\n");
  ctx.shell.report_written = 1;
  compute();
  expect_report_like_fixture(read_bytes("REPORT.TXT"), "worked_example_report.txt");
}

TEST_F(DrainageReportTest, AFileNamedInAnotherCaseIsReplacedUnderItsOwnName) {
  write_bytes("report.txt", "OLD REPORT\r\n");
  compute("report.txt");
  EXPECT_FALSE(std::filesystem::exists("REPORT.TXT"));
  expect_report_like_fixture(read_bytes("report.txt"), "worked_example_report.txt");
}

TEST_F(DrainageReportTest, EachLaterPageStartsWithAFormFeedDirectlyBeforeItsBanner) {
  add_rows(ctx.inputs.pre_areas, {row("Grass", "1", ".3")});
  const std::vector<std::string> lines = compute();
  const std::string bytes = read_bytes("REPORT.TXT");
  EXPECT_NE(bytes.front(), '\f');
  std::vector<std::size_t> feeds;
  for (std::size_t at = bytes.find('\f'); at != std::string::npos; at = bytes.find('\f', at + 1)) feeds.push_back(at);
  ASSERT_EQ(feeds.size(), 2u);
  for (std::size_t at : feeds) {
    EXPECT_EQ(bytes.substr(at - 2, 2), "\r\n") << "the line before ends first";
    EXPECT_EQ(bytes.substr(at + 1, 18), "K O V R I L  v1.01");
  }
  EXPECT_EQ(page_lines(lines, 2).at(6), "              T I M E   O F   C O N C E N T R A T I O N");
  EXPECT_EQ(page_lines(lines, 3).at(6), "       C O M P O S I T E   R U N O F F   C O E F I C I E N T S");
}

TEST_F(DrainageReportTest, WithoutFilledRowsTheReportEndsWithTheDevelopedTime) {
  // An entry row holds values, but it is no filled row.
  ctx.inputs.pre_areas.row(1) = row("Grass", "10", ".3");
  ctx.inputs.post_areas.row(1) = row("Roofs", "10", ".9");
  const std::vector<std::string> lines = compute();
  EXPECT_EQ(page_count(lines), 2);
  EXPECT_EQ(lines.back(), "   Developed time of concentration =   9.8 minutes");
}

TEST_F(DrainageReportTest, OnlyThePostdevelopmentBlockWhenOnlyThatTableHasRows) {
  add_rows(ctx.inputs.post_areas, {row("Roofs", "2", ".9")});
  const std::vector<std::string> page = page_lines(compute(), 3);
  ASSERT_GE(page.size(), 10u);
  EXPECT_EQ(page.at(9), "POSTDEVELOPMENT AREAS:") << "directly after the 9 header lines";
  EXPECT_EQ(page.at(10), "----------------------");
  for (const std::string& line : page) EXPECT_EQ(line.find("PREDEVELOPMENT"), std::string::npos) << line;
  EXPECT_EQ(page.back(), "     TOTAL AREA =   2.00 ACRES; AVERAGE RUNOFF COEFFICIENT = 0.70");
}

TEST_F(DrainageReportTest, TheEntryRowIsNotListedButCountsInTheTotal) {
  add_rows(ctx.inputs.pre_areas, {row("Woods", "1", ".2"), row("Meadow", "2", ".3"), row("Field", "3", ".4")});
  ctx.inputs.pre_areas.row(4) = row("Entry", "2", ".5");
  const std::vector<std::string> page = page_lines(compute(), 3);
  const std::vector<std::string> expected = {
      "PREDEVELOPMENT AREAS:",
      "---------------------",
      "",
      "     DESCRIPTION                              AREA (ac)      C  ",
      "     -----------                              ---------    -----",
      "     " + padded("Woods") + "         1       .2",
      "     " + padded("Meadow") + "         2       .3",
      "     " + padded("Field") + "         3       .4",
      "",
      "     TOTAL AREA =   8.00 ACRES; AVERAGE RUNOFF COEFFICIENT = 0.30",
      "",
      "",
  };
  ASSERT_EQ(page.size(), 9 + expected.size()) << "the block and its two empty lines end the page";
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(page[9 + i], expected[i]) << "line " << 10 + i;
}

TEST_F(DrainageReportTest, TheCoefficientBesideATableIsTheOneTheFlowsUsed) {
  // The table's own average is .3; the form's coefficient was changed since.
  add_rows(ctx.inputs.pre_areas, {row("Grass", "1", ".3")});
  ctx.inputs.pre_runoff_coefficient = padded(".65");
  const std::vector<std::string> lines = compute();
  const std::vector<std::string> first = page_lines(lines, 1);
  EXPECT_NE(std::find(first.begin(), first.end(), "   Existing runoff coefficient =  0.65"), first.end());
  const std::vector<std::string> third = page_lines(lines, 3);
  ASSERT_GE(third.size(), 3u);
  EXPECT_EQ(third[third.size() - 3], "     TOTAL AREA =   1.00 ACRES; AVERAGE RUNOFF COEFFICIENT = 0.65");
}

}  // namespace
}  // namespace kovril::test::drainage
