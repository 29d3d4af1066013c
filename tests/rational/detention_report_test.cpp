// The detention computations report: its table lines, its pages, the rows it
// leaves out, its end lines and the file it goes into.

#include "rational/detention_report.h"

#include <gtest/gtest.h>

#include "report/report_screen.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "rational/rational_files.h"
#include "support/fake_platform.h"
#include "support/file_size_limit.h"

namespace kovril::test {
namespace {

const char* const title = "       D E T E N T I O N   C O M P U T A T I O N S";
const std::vector<std::string> method_block = {
    "MODIFIED RATIONAL METHOD:",
    "-------------------------",
    "   Volume = Time * Qin * 60 sec/min - 0.5 * Qout * (Time + Tc) * 60 sec/min",
    "   Time   = Storm duration (min)",
    "   Qin    = Peak runoff from storm (cfs)",
    "   Qout   = Maximum discharge (cfs)",
    "   Tc     = Time of concentration (min)",
    "",
};
const std::vector<std::string> column_heads = {
    "    STORM         AVERAGE       MAXIMUM       REQUIRED",
    "   DURATION       INFLOW        RELEASE       DETENTION",
    "    (min)          (cfs)         (cfs)         (cu ft)",
    "   --------       -------       -------       ---------",
};
const std::string job = "Pond 7, Elm Street" + std::string(22, ' ');

std::vector<std::string> lines_of(const Page& page, std::size_t from, std::size_t count) {
  const auto first = page.begin() + static_cast<std::ptrdiff_t>(std::min(from, page.size()));
  const auto last = page.begin() + static_cast<std::ptrdiff_t>(std::min(from + count, page.size()));
  return {first, last};
}

// The 9 header lines, the method block on the first page only and the
// column heads; returns the index of the page's first table line.
std::size_t expect_page_start(const Page& page, std::size_t number) {
  SCOPED_TRACE("page " + std::to_string(number));
  const bool continuation = number > 1;
  const std::vector<std::string> header = {
      page.empty() ? "" : page[0],
      "",
      "JOB DESCRIPTION: " + job,
      "DATE: 12-21-2026",
      "TIME: 14:05:09",
      "",
      std::string(title) + (continuation ? " (Cont'd)" : ""),
      "",
      "",
  };
  EXPECT_EQ(lines_of(page, 0, 9), header);
  EXPECT_EQ(page.empty() ? "" : page[0].substr(0, 18), "K O V R I L  v1.01");
  std::size_t next = 9;
  if (!continuation) {
    EXPECT_EQ(lines_of(page, next, 8), method_block);
    next += 8;
  }
  EXPECT_EQ(lines_of(page, next, 4), column_heads);
  return next + 4;
}

class DetentionReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.enter();
    ctx.inputs.job_description = job;
    ctx.inputs.report_file = "REPORT.TXT";
  }
  void TearDown() override { folder.leave(); }

  // Each case is a first report after start-up, in a file of its own.
  void start_afresh() {
    ctx.shell.report_written = 0;
    std::filesystem::remove("REPORT.TXT");
  }

  // The table lines of every page, and the two end lines.
  struct Written {
    std::vector<std::string> table;
    std::vector<std::string> end;
  };
  Written written(const std::vector<Page>& pages) const {
    Written w;
    for (std::size_t k = 0; k < pages.size(); ++k) {
      const Page& page = pages[k];
      const std::size_t first = expect_page_start(page, k + 1);
      std::size_t last = page.size();
      if (k + 1 == pages.size()) last = last >= first + 2 ? last - 2 : first;
      for (std::size_t i = first; i < last; ++i) w.table.push_back(page[i]);
    }
    if (!pages.empty() && pages.back().size() >= 2) w.end = {pages.back().end()[-2], pages.back().end()[-1]};
    return w;
  }

  WorkFolder folder;
  FakePlatform fake;
  Context ctx{fake.platform};
};

TEST(DetentionTableLineTest, ColumnsAndTheExceedMark) {
  struct Case {
    ModifiedRationalRow row;
    const char* expected;
  };
  const Case cases[] = {
      {{12, 60.11625289916992f, 7.1f, 38065.203125f}, "         12         60.12          7.10        38065.20"},
      {{20, 4, 5, -150}, "         20          4.00          5.00         -150.00 X"},
      {{31, 5, 5, 300}, "         31          5.00          5.00          300.00"},
      {{46, 32.671875f, 0, 77713.875f}, "         46         32.67          0.00        77713.88"},
      // Too wide for their pictures: written in full after "%", the rest
      // of the line pushed on.
      {{1, 1e12f, 0, 6e13f}, "          1%999999995904.00          0.00%60000001064960.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(detention_table_line(c.row), c.expected) << "duration " << c.row.storm_duration;
}

TEST_F(DetentionReportTest, PagesHold38RowsThen46) {
  struct Case {
    int rows;
    std::vector<std::size_t> page_sizes;  // lines before each form feed, the end lines included
    int page_lines;                       // counted on the last page when finished
  };
  const Case cases[] = {
      {0, {23}, 8},      {1, {24}, 9},          {37, {60}, 45},        {38, {59, 15}, 0},
      {39, {59, 16}, 1}, {84, {59, 59, 15}, 0}, {85, {59, 59, 16}, 1}, {120, {59, 59, 51}, 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows");
    start_afresh();
    DetentionReport report(report_target(ctx));
    report.begin();
    std::vector<std::string> expected;
    for (int k = 1; k <= c.rows; ++k) {
      const ModifiedRationalRow row{static_cast<float>(k), 10, 1, 100.0f * static_cast<float>(k)};
      report.add_row(row);
      expected.push_back(detention_table_line(row));
    }
    report.finish({100.0f * static_cast<float>(c.rows), static_cast<float>(c.rows), 10});
    EXPECT_EQ(report.pages().page_lines, c.page_lines);
    EXPECT_FALSE(report.pages().continuation_page);
    EXPECT_FALSE(report.pages().first_page);

    const std::string bytes = read_bytes("REPORT.TXT");
    const std::vector<Page> pages = report_pages(bytes);
    std::vector<std::size_t> sizes;
    for (const Page& page : pages) sizes.push_back(page.size());
    EXPECT_EQ(sizes, c.page_sizes);
    const Written w = written(pages);
    EXPECT_EQ(w.table, expected);
    char volume[16];
    std::snprintf(volume, sizeof volume, "%11.2f", 100.0 * c.rows);
    char time[8];
    std::snprintf(time, sizeof time, "%5d", c.rows);
    EXPECT_EQ(w.end, (std::vector<std::string>{"", std::string("  END OF COMPUTATIONS -- MAXIMUM VOLUME =") + volume +
                                                       "; AT TIME =" + time}));
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  }
}

TEST_F(DetentionReportTest, RowsOfARunAsReported) {
  struct Case {
    const char* what;
    const char* curve;
    RationalInputs in;
    std::size_t pages;
    std::vector<int> written;  // storm durations of the table lines
    std::vector<int> marked;   // of those, the ones ending in " X"
    const char* end_line;
  };
  const auto minutes = [](int first, int last) {
    std::vector<int> list;
    for (int t = first; t <= last; ++t) list.push_back(t);
    return list;
  };
  const auto join = [](std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {"Tc 12.5: 49 rows",
       "rational_60min.txt",
       {12.5f, 7.1f, 12.3f, 0.85f},
       2,
       minutes(12, 60),
       {},
       "  END OF COMPUTATIONS -- MAXIMUM VOLUME =   77730.84; AT TIME =   45"},
      {"39 rows: the last on page 2",
       "rational_60min.txt",
       {22, 7.1f, 12.3f, 0.85f},
       2,
       minutes(22, 60),
       {},
       "  END OF COMPUTATIONS -- MAXIMUM VOLUME =   75707.34; AT TIME =   45"},
      {"38 rows: page 2 holds only its heads",
       "rational_60min.txt",
       {23, 7.1f, 12.3f, 0.85f},
       2,
       minutes(23, 60),
       {},
       "  END OF COMPUTATIONS -- MAXIMUM VOLUME =   75494.34; AT TIME =   45"},
      {"no row",
       "rational_60min.txt",
       {61, 7.1f, 12.3f, 0.85f},
       1,
       {},
       {},
       "  END OF COMPUTATIONS -- MAXIMUM VOLUME =       0.00; AT TIME =    0"},
      {"release above every inflow: three rows",
       "rational_60min.txt",
       {12.5f, 100, 12.3f, 0.85f},
       1,
       minutes(12, 14),
       minutes(12, 14),
       "  END OF COMPUTATIONS -- MAXIMUM VOLUME =       0.00; AT TIME =    0"},
      {"release above the inflow from row 20, then below again",
       "rational_exceed.txt",
       {1, 5, 1, 1},
       1,
       join(minutes(1, 22), {31, 32, 33}),
       {20, 21, 22, 32},
       "  END OF COMPUTATIONS -- MAXIMUM VOLUME =    6780.00; AT TIME =   33"},
      {"maximum on the first row; an inflow equal to the release is not marked",
       "rational_60min.txt",
       {12.5f, 5.625f, 1, 1},
       1,
       minutes(12, 16),
       {14, 15, 16},
       "  END OF COMPUTATIONS -- MAXIMUM VOLUME =       5.63; AT TIME =   12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start_afresh();
    const IdCurve curve = load_fixture_curve(c.curve);
    DetentionReport report(report_target(ctx));
    report.begin();
    std::vector<ModifiedRationalRow> rows;
    const ModifiedRationalResult result = compute_modified_rational(c.in, curve, [&](const ModifiedRationalRow& row) {
      rows.push_back(row);
      report.add_row(row);
    });
    report.finish(result);

    std::vector<std::string> expected;
    for (const ModifiedRationalRow& row : rows) {
      const int t = static_cast<int>(row.storm_duration);
      if (std::find(c.written.begin(), c.written.end(), t) == c.written.end()) continue;
      const std::string line = detention_table_line(row);
      const bool marked = std::find(c.marked.begin(), c.marked.end(), t) != c.marked.end();
      EXPECT_EQ(line.size() >= 2 && line.substr(line.size() - 2) == " X", marked) << "t = " << t;
      expected.push_back(line);
    }
    const std::vector<Page> pages = report_pages(read_bytes("REPORT.TXT"));
    EXPECT_EQ(pages.size(), c.pages);
    const Written w = written(pages);
    EXPECT_EQ(w.table, expected);
    EXPECT_EQ(w.end, (std::vector<std::string>{"", c.end_line}));
  }
}

TEST_F(DetentionReportTest, ExceedCountRunsOverConsecutiveRows) {
  struct Step {
    float inflow;  // against a release of 5 cfs
    int exceed_count;
    bool written;
  };
  const Step steps[] = {{4, 1, true}, {4.9f, 2, true}, {3, 3, true}, {2, 4, false}, {1, 5, false}, {5, 0, true},
                        {4, 1, true}, {6, 0, true},    {4, 1, true}, {4, 2, true},  {4, 3, true},  {4, 4, false}};
  DetentionReport report(report_target(ctx));
  report.begin();
  std::vector<std::string> expected;
  for (std::size_t k = 0; k < std::size(steps); ++k) {
    const ModifiedRationalRow row{static_cast<float>(k + 1), steps[k].inflow, 5, 10};
    report.add_row(row);
    EXPECT_EQ(report.exceed_count(), steps[k].exceed_count) << "row " << k + 1;
    if (steps[k].written) expected.push_back(detention_table_line(row));
  }
  report.finish({});
  EXPECT_EQ(written(report_pages(read_bytes("REPORT.TXT"))).table, expected);
}

TEST_F(DetentionReportTest, CreatesTheFileOrAddsToItAfterAFormFeed) {
  struct Case {
    const char* what;
    float report_written;
    const char* existing;  // a file there before, or nullptr
    const char* report_file;
    const char* read_back;
    std::string before_banner;
  };
  const std::string blanks(30, ' ');
  const Case cases[] = {
      {"first report after start-up", 0, nullptr, "REPORT.TXT", "REPORT.TXT", ""},
      {"first report replaces an earlier file", 0, "REPORT.TXT", "REPORT.TXT", "REPORT.TXT", ""},
      {"after a report: added after a form feed", 1, "REPORT.TXT", "REPORT.TXT", "REPORT.TXT", "EARLIER REPORT\r\n\f"},
      {"added to the file whatever the case of its name", 1, "report.txt", "REPORT.TXT", "report.txt",
       "EARLIER REPORT\r\n\f"},
      {"added to a file that is not there yet", 1, nullptr, "REPORT.TXT", "REPORT.TXT", "\f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove(entry.path());
    if (c.existing) write_bytes(c.existing, "EARLIER REPORT\r\n");
    ctx.shell.report_written = c.report_written;
    // As an edit leaves it: filled with blanks to the field width.
    ctx.inputs.report_file = c.report_file + blanks;
    DetentionReport report(report_target(ctx));
    report.begin();
    report.add_row({10, 5, 1, 100});
    report.finish({100, 10, 5});
    EXPECT_EQ(ctx.shell.report_written, 1);

    const std::string bytes = read_bytes(c.read_back);
    ASSERT_GE(bytes.size(), c.before_banner.size() + 18);
    EXPECT_EQ(bytes.substr(0, c.before_banner.size()), c.before_banner);
    EXPECT_EQ(bytes.substr(c.before_banner.size(), 18), "K O V R I L  v1.01");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1)
        << "one file only";
  }
}

TEST_F(DetentionReportTest, InflowHydrographFileByteForByte) {
  struct Case {
    const char* what;
    float tc;
    ModifiedRationalResult result;
    std::string expected;
  };
  const std::string crlf = "\r\n";
  const auto blanks = [](int n) { return std::string(static_cast<std::size_t>(n), ' '); };
  const Case cases[] = {
      {"Tc 15, 17.5 cfs at 30 minutes",
       15,
       {12345, 30, 17.5f},
       " 0 " + blanks(11) + " 0 " + crlf + " 15 " + blanks(10) + " 17.5 " + crlf + " 30 " + blanks(10) + " 17.5 " +
           crlf + " 45 " + blanks(10) + " 0 " + crlf},
      {"Tc 12.5 with the maximum at 12: the third time before the second",
       12.5f,
       {5.625f, 12, 5.75f},
       " 0 " + blanks(11) + " 0 " + crlf + " 12.5 " + blanks(8) + " 5.75 " + crlf + " 12 " + blanks(10) + " 5.75 " +
           crlf + " 24.5 " + blanks(8) + " 0 " + crlf},
      {"no maximum",
       12.5f,
       {0, 0, 0},
       " 0 " + blanks(11) + " 0 " + crlf + " 12.5 " + blanks(8) + " 0 " + crlf + " 0 " + blanks(11) + " 0 " + crlf +
           " 12.5 " + blanks(8) + " 0 " + crlf},
      {"an inflow of 7 significant digits",
       12.5f,
       {77730.84375f, 45, 33.325313568115234f},
       " 0 " + blanks(11) + " 0 " + crlf + " 12.5 " + blanks(8) + " 33.32531 " + crlf + " 45 " + blanks(10) +
           " 33.32531 " + crlf + " 57.5 " + blanks(8) + " 0 " + crlf},
      {"a time filling its zone moves the flow a zone on",
       12345678,
       {1, 30, 0.5f},
       " 0 " + blanks(11) + " 0 " + crlf + " 1.234568E+07 " + blanks(14) + " .5 " + crlf + " 30 " + blanks(10) +
           " .5 " + crlf + " 1.234571E+07 " + blanks(14) + " 0 " + crlf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An earlier, longer file of the same name in other letters is replaced.
    write_bytes("inflow.hyd", std::string(300, 'x'));
    write_inflow_hydrograph_file("INFLOW.HYD", c.tc, c.result);
    EXPECT_EQ(read_bytes("inflow.hyd"), c.expected);
    EXPECT_EQ(inflow_hydrograph_text(c.tc, c.result), c.expected);
  }
}

// A disk that fills while the report or the hydrograph file is written
// leaves the file of the run before as it was, and nothing beside it.
TEST_F(DetentionReportTest, AFailingWriteLeavesTheEarlierFilesWhole) {
  const std::string earlier_hydrograph = inflow_hydrograph_text(15, {12345, 30, 17.5f});
  const std::string earlier_report = std::string(3000, 'r') + "\r\n";
  const auto only_the_earlier_files = [&] {
    EXPECT_EQ(read_bytes("INFLOW.HYD"), earlier_hydrograph);
    EXPECT_EQ(read_bytes("REPORT.TXT"), earlier_report);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 2);
  };
  write_bytes("INFLOW.HYD", earlier_hydrograph);
  write_bytes("REPORT.TXT", earlier_report);
  for (const float report_written : {0.0f, 1.0f}) {  // the report created, or added to
    SCOPED_TRACE(report_written);
    ctx.shell.report_written = report_written;
    DetentionReport report(report_target(ctx));
    const FileSizeLimit limit(earlier_report.size() + 100);
    EXPECT_THROW(
        {
          report.begin();
          for (int minute = 1; minute <= 100; ++minute) report.add_row({static_cast<float>(minute), 5, 1, 100});
          report.finish({100, 10, 5});
        },
        RunTimeError);
    only_the_earlier_files();
  }
  {
    const FileSizeLimit limit(40);
    try {
      write_inflow_hydrograph_file("INFLOW.HYD", 12.5f, {5.625f, 12, 5.75f});
      ADD_FAILURE() << "the hydrograph file was written";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.code(), ErrorCode::DiskFull);
    }
  }
  only_the_earlier_files();
}

}  // namespace
}  // namespace kovril::test
