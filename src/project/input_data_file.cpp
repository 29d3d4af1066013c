#include "project/input_data_file.h"

#include <cmath>

#include "project/numbers.h"

namespace kovril {

namespace {

constexpr std::size_t field_width = 40;
constexpr std::size_t area_width = 9;
constexpr std::size_t c_width = 5;

// The text fields from the report file to the postdevelopment coefficient,
// in file order.
constexpr std::string ProjectInputs::*basin_items[] = {
    &ProjectInputs::report_file,      &ProjectInputs::drainage_area,         &ProjectInputs::overland_length,
    &ProjectInputs::overland_slope,   &ProjectInputs::channel_length,        &ProjectInputs::channel_slope,
    &ProjectInputs::channel_width,    &ProjectInputs::channel_depth,         &ProjectInputs::mannings_n,
    &ProjectInputs::pre_runoff_coefficient, &ProjectInputs::post_runoff_coefficient,
};

// The text fields from the hydrograph file to the stage/discharge file.
constexpr std::string ProjectInputs::*routing_items[] = {
    &ProjectInputs::hydrograph_file,    &ProjectInputs::time_of_concentration, &ProjectInputs::max_release_rate,
    &ProjectInputs::stage_storage_file, &ProjectInputs::stage_discharge_file,
};

class Writer {
 public:
  void text(const std::string& line) { out_ += line + "\r\n"; }
  // Sign position, number text, one blank: " 1 ".
  void number(float value) { text(printed_number(value)); }
  void table(const AreaTable& table) {
    number(static_cast<float>(table.row_count));
    for (int k = 1; k < table.row_count; ++k) {
      text(table.row(k).description);
      text(table.row(k).area);
      text(table.row(k).c);
    }
  }
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

class Reader {
 public:
  explicit Reader(TextInput& file) : file_(file) {}

  std::string whole_line(std::size_t width) {
    const int line_number = file_.line_number();
    std::string line = file_.read_line();
    check_width(line, width, line_number);
    return line;
  }

  // A value: the line without the blanks at its ends; a line that begins
  // with a double quote gives the text up to the next one.
  std::string value(std::size_t width = field_width) {
    const int line_number = file_.line_number();
    std::string line = trim(file_.read_line());
    if (!line.empty() && line.front() == '"') {
      const auto close = line.find('"', 1);
      line = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    check_width(line, width, line_number);
    return line;
  }

  // A whole number from its own line, within [low, high].
  float whole_number(const char* what, float low, float high) {
    const int line_number = file_.line_number();
    const std::string line = file_.read_line();
    const float number = single_of(text_value(line), line, line_number);
    if (!(number >= low && number <= high) || number != std::floor(number))
      file_.fail(ErrorCode::InputPastEnd, line_number,
                 std::string(what) + " " + quoted_excerpt(trim(line)) + " is not a whole number from " + number_text(low) + " to " +
                     number_text(high));
    return number;
  }

  // A number beyond the single range is reported with its text.
  float single_of(double value, const std::string& text, int line_number) const {
    try {
      return single(value);
    } catch (const RunTimeError& error) {
      file_.fail(error.code(), line_number, quoted_excerpt(trim(text)) + " is too large a number");
    }
  }

  void table(AreaTable& table) {
    table.row_count = static_cast<int>(whole_number("row count", 1, max_area_rows));
    for (int k = 1; k <= max_area_rows; ++k) {
      AreaRow& row = table.row(k);
      if (k < table.row_count) {
        row.description = whole_line(field_width);
        row.area = whole_line(area_width);
        row.c = whole_line(c_width);
      } else {
        row = AreaRow{};
      }
    }
  }

 private:
  void check_width(const std::string& text, std::size_t width, int line_number) const {
    if (text.size() > width)
      file_.fail(ErrorCode::InputPastEnd, line_number,
                 std::to_string(text.size()) + " characters where the field holds " + std::to_string(width));
  }

  TextInput& file_;
};

}  // namespace

std::string input_data_text(const ProjectInputs& in) {
  Writer w;
  w.table(in.pre_areas);
  w.table(in.post_areas);
  w.text(in.job_description);
  for (auto item : basin_items) w.text(in.*item);
  w.number(in.id_curve_file_count);
  for (const std::string& name : in.id_curve_files) w.text(name);
  for (auto item : routing_items) w.text(in.*item);
  w.number(in.printout_interval);
  w.number(in.graphics_display);
  return w.take();
}

ProjectInputs read_input_data(TextInput& file, const ProjectInputs& current) {
  ProjectInputs in = current;
  Reader r(file);
  r.table(in.pre_areas);
  r.table(in.post_areas);
  in.job_description = r.whole_line(field_width);
  for (auto item : basin_items) in.*item = r.value();
  in.id_curve_file_count = r.whole_number("curve file count", 0, max_curve_files);
  for (std::string& name : in.id_curve_files) name = r.value();
  for (auto item : routing_items) in.*item = r.value();
  in.max_release_rate_value = r.single_of(text_value(in.max_release_rate), in.max_release_rate, 0);
  // The form edits the interval three digits wide.
  in.printout_interval = r.whole_number("printout interval", 1, 999);
  in.graphics_display = r.whole_number("graphics display", 1, 3);
  return in;
}

ProjectInputs load_input_data(const std::string& name, const ProjectInputs& current) {
  TextInput file = TextInput::open(name);
  return read_input_data(file, current);
}

}  // namespace kovril
