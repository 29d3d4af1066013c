#pragma once
// The report output file: the page header every report page begins with, the
// rules that decide whether a report creates the file or is added to it, and
// the page state of the reports that run over several pages.

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/services.h"
#include "project/project_inputs.h"

namespace kovril {

// The file's name: `report_file` without the blanks that fill the field.
std::string report_file_name(const ProjectInputs& inputs);

// Where the reports go and what they print besides their results.
struct ReportTarget {
  std::string file_name;         // the report output file the bytes go to
  const ProjectInputs& inputs;   // the job description and the file names printed
  Clock& clock;                  // the date and time of every page header
  bool& report_written;          // once a drainage or detention computations report is complete
  // When set, the files a run makes (the report, the inflow hydrograph file)
  // are made here rather than on the disk, and the routing reads its inflow
  // hydrograph from here when it was made here: a batch run.
  MemoryFiles* memory = nullptr;
};

// A target writing to the project's own report output file.
inline ReportTarget project_report_target(const ProjectInputs& inputs, Clock& clock, bool& report_written) {
  return ReportTarget{report_file_name(inputs), inputs, clock, report_written};
}

// For a multi-page report: creates the file while no report has been
// written since start-up, otherwise adds to its end after one form feed.
OutputFile open_report_file(const ReportTarget& target);

// The 9 header lines: banner, job description, date, time and title, with
// the date and time read from the clock as the header is written.
void write_page_header(const ReportTarget& target, OutputFile& file, std::string_view title, bool form_feed,
                       bool continuation_page);

struct ReportPages {
  bool continuation_page = false;
  bool first_page = false;
  int page_lines = 0;  // table lines on the current page
};

// What a multi-page report writes at each page start, and how many table
// lines a page holds.
struct PagedReportLayout {
  std::string_view title;
  std::vector<std::string> one_time_block;  // after the first page header only
  std::vector<std::string> column_heads;    // after every page header
  int page_line_limit;
};

// A multi-page report being written: `begin`, `add_row` per table line, the
// end lines with `add_end_line`, then `finish`.
class PagedReport {
 public:
  PagedReport(const ReportTarget& target, PagedReportLayout layout);

  void begin();
  void add_row(std::string_view line);
  void add_end_line(std::string_view line);  // not counted, never breaks a page
  void finish();

  const ReportPages& pages() const { return pages_; }

 private:
  void page_start();

  ReportTarget target_;
  PagedReportLayout layout_;
  ReportPages pages_;
  OutputFile file_;
};

}  // namespace kovril
