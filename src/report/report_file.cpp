#include "report/report_file.h"

#include <cstdio>

namespace kovril {

namespace {

constexpr char form_feed_char = '\f';

std::string two_digits(int n) {
  // Every field of a date and time but the year is 0 to 99 (snprintf costs
  // more than the rest of a page header).
  if (n >= 0 && n <= 99) return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

}  // namespace

std::string report_file_name(const ProjectInputs& inputs) { return trim(inputs.report_file); }

OutputFile open_report_file(const ReportTarget& target) {
  if (!target.report_written) return OutputFile::create(target.file_name, target.memory);
  OutputFile file = OutputFile::append(target.file_name, target.memory);
  file.write(std::string_view(&form_feed_char, 1));
  return file;
}

void write_page_header(const ReportTarget& target, OutputFile& file, std::string_view title, bool form_feed,
                       bool continuation_page) {
  if (form_feed) file.write(std::string_view(&form_feed_char, 1));
  const DateTime now = target.clock.now();
  file.write_line("K O V R I L  v1.01 - Stormwater Detention Basin Design");
  file.write_line("");
  file.write_line("JOB DESCRIPTION: " + target.inputs.job_description);
  file.write_line("DATE: " + two_digits(now.month) + "-" + two_digits(now.day) + "-" + std::to_string(now.year));
  file.write_line("TIME: " + two_digits(now.hour) + ":" + two_digits(now.minute) + ":" + two_digits(now.second));
  file.write_line("");
  file.write_line(std::string(title) + (continuation_page ? " (Cont'd)" : ""));
  file.write_line("");
  file.write_line("");
}

PagedReport::PagedReport(const ReportTarget& target, PagedReportLayout layout)
    : target_(target), layout_(std::move(layout)) {}

void PagedReport::page_start() {
  write_page_header(target_, file_, layout_.title, pages_.continuation_page, pages_.continuation_page);
  pages_.continuation_page = false;
  pages_.page_lines = 0;
  if (pages_.first_page) {
    for (const std::string& line : layout_.one_time_block) file_.write_line(line);
    pages_.first_page = false;
  }
  for (const std::string& line : layout_.column_heads) file_.write_line(line);
}

void PagedReport::begin() {
  file_ = open_report_file(target_);
  pages_.continuation_page = false;
  pages_.first_page = true;
  page_start();
  // The first page carries the one-time block and so holds fewer rows.
  pages_.page_lines = static_cast<int>(layout_.one_time_block.size());
}

void PagedReport::add_row(std::string_view line) {
  file_.write_line(line);
  if (++pages_.page_lines == layout_.page_line_limit) {
    pages_.continuation_page = true;
    page_start();
  }
}

void PagedReport::add_end_line(std::string_view line) { file_.write_line(line); }

void PagedReport::finish() { file_.close(); }

}  // namespace kovril
