// The detention hydrograph report: its table line, its pages, its end lines,
// and whether it creates the report file or is added to it.

#include "routing/hydrograph_report.h"

#include <gtest/gtest.h>

#include "report/report_screen.h"

#include "routing/basin_test_support.h"
#include "support/fake_platform.h"

namespace kovril::test::basin {
namespace {

const std::string title = "         D E T E N T I O N   H Y D R O G R A P H";
const std::string job = "Pond 7, Elm Street" + std::string(22, ' ');
const std::string end_line = "END OF SIMULATION -- MAXIMUM VOLUME =   77730.84; AT TIME =   45";

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

TEST(HydrographTableLineTest, FieldsStandInTheirPictures) {
  struct Case {
    RoutingRecord record;
    std::string line;
  };
  const Case cases[] = {
      {{5, 12.5f, 1.25f, 3.4f, 4.5f}, blanks(7) + "5" + blanks(6) + "12.50" + blanks(7) + "1.25" + blanks(7) + "3.40" +
                                          blanks(9) + "4.50"},
      // The clock of a first record from 0 min, and a basin run dry.
      {{0.01f, 0.03f, -0.006f, 0, -0.6f},
       blanks(7) + "0" + blanks(7) + "0.03" + blanks(6) + "-0.01" + blanks(7) + "0.00" + blanks(8) + "-0.60"},
      {{57.5f, 33.32531f, 3.999f, 9.996f, 77730.84f},
       blanks(6) + "58" + blanks(6) + "33.33" + blanks(7) + "4.00" + blanks(6) + "10.00" + blanks(5) + "77730.84"},
      // Too wide for its picture: written in full after "%", the rest of the
      // line pushed to the right.
      {{1, 123456789.0f, 1, 1, 1},
       blanks(7) + "1" + "%123456792.00" + blanks(7) + "1.00" + blanks(7) + "1.00" + blanks(9) + "1.00"},
  };
  for (const Case& c : cases) {
    const RoutingRecord& r = c.record;
    EXPECT_EQ(hydrograph_table_line(r), c.line)
        << r.time << " " << r.inflow << " " << r.stage << " " << r.outflow << " " << r.volume;
  }
  EXPECT_EQ(hydrograph_table_line(cases[0].record).size(), 54u);
}

class HydrographReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.enter();
    ProjectInputs& in = ctx.inputs;
    in.job_description = job;
    // As an edit leaves them, filled with blanks; the report trims them.
    in.report_file = "REPORT.TXT" + blanks(30);
    in.hydrograph_file = "INFLOW.HYD" + blanks(30);
    in.stage_storage_file = " BASIN.STO";
    in.stage_discharge_file = "BASIN.DIS ";
  }
  void TearDown() override { folder.leave(); }

  static RoutingRecord record(int k) {
    return {static_cast<float>(k - 1) + 0.01f, 1.5f * static_cast<float>(k), 0.01f * static_cast<float>(k),
            0.25f * static_cast<float>(k), 100.0f * static_cast<float>(k)};
  }

  // A report of records 1..n; returns the file's bytes.
  std::string write_report(int n) {
    DetentionHydrographReport report(report_target(ctx));
    report.begin();
    EXPECT_EQ(report.pages().page_lines, 6) << "the first page holds 6 rows less";
    for (int k = 1; k <= n; ++k) report.add_row(record(k));
    last_pages = report.pages();
    report.finish(77730.84f, 45.0099983f);
    return read_bytes("REPORT.TXT");
  }

  void expect_header(const Page& page, bool continuation) {
    ASSERT_GE(page.size(), 9u);
    EXPECT_EQ(page[0].substr(0, 18), "K O V R I L  v1.01");
    EXPECT_EQ(page[1], "");
    EXPECT_EQ(page[2], "JOB DESCRIPTION: " + job);
    EXPECT_EQ(page[3], "DATE: 12-21-2026");
    EXPECT_EQ(page[4], "TIME: 14:05:09");
    EXPECT_EQ(page[5], "");
    EXPECT_EQ(page[6], continuation ? title + " (Cont'd)" : title);
    EXPECT_EQ(page[7], "");
    EXPECT_EQ(page[8], "");
  }

  FakePlatform fake;
  Context ctx{fake.platform};
  WorkFolder folder;
  ReportPages last_pages;
};

TEST_F(HydrographReportTest, PagesHold41RowsThen47) {
  struct Case {
    int records;
    std::vector<int> rows_per_page;
  };
  const Case cases[] = {
      {0, {0}},
      {1, {1}},
      {41, {41, 0}},  // the last row fills page 1: a page of headings only follows
      {42, {41, 1}},
      {88, {41, 47, 0}},
      {89, {41, 47, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.records) + " records");
    const std::string bytes = write_report(c.records);
    EXPECT_EQ(bytes.substr(0, 18), "K O V R I L  v1.01") << "created: no form feed first";
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    const std::vector<Page> pages = report_pages(bytes);
    ASSERT_EQ(pages.size(), c.rows_per_page.size());
    int k = 1;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      SCOPED_TRACE("page " + std::to_string(p + 1));
      const Page& page = pages[p];
      expect_header(page, p > 0);
      Page expected(page.begin(), page.begin() + 9);
      if (p == 0) expected.insert(expected.end(), file_block.begin(), file_block.end());
      expected.insert(expected.end(), column_heads.begin(), column_heads.end());
      for (int row = 0; row < c.rows_per_page[p]; ++row) expected.push_back(hydrograph_table_line(record(k++)));
      const bool last = p + 1 == pages.size();
      if (last) {
        expected.push_back("");
        expected.push_back(end_line);
      } else {
        EXPECT_EQ(expected.size(), 59u) << "every full page has 59 lines";
      }
      EXPECT_EQ(page, expected);
    }
    EXPECT_EQ(last_pages.page_lines, c.rows_per_page.back() + (pages.size() == 1 ? 6 : 0));
    EXPECT_FALSE(last_pages.first_page);
    EXPECT_FALSE(last_pages.continuation_page);
  }
}

TEST_F(HydrographReportTest, CreatedUntilAReportIsWrittenThenAddedAfterAFormFeed) {
  struct Case {
    float report_written;
    std::string before;  // what the file holds after the report's bytes
  };
  for (const Case& c : {Case{0, ""}, Case{1, "EARLIER REPORT\r\n\f"}}) {
    SCOPED_TRACE("report_written " + std::to_string(c.report_written));
    write_bytes("REPORT.TXT", "EARLIER REPORT\r\n");
    ctx.shell.report_written = c.report_written;
    const std::string bytes = write_report(2);
    EXPECT_EQ(bytes.substr(0, c.before.size() + 18), c.before + "K O V R I L  v1.01");
    EXPECT_EQ(bytes.find("EARLIER", 1), std::string::npos);
    EXPECT_EQ(ctx.shell.report_written, c.report_written) << "this report never marks itself as written";
  }
}

TEST_F(HydrographReportTest, TwoRunsWithoutAnotherReportLeaveOnlyTheSecond) {
  write_report(3);
  const std::vector<Page> pages = report_pages(write_report(1));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].size(), 9u + 6 + 3 + 1 + 2);
  EXPECT_EQ(ctx.shell.report_written, 0);
}

}  // namespace
}  // namespace kovril::test::basin
