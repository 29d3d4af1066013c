// libFuzzer target: projects as the user types them, saved and loaded again.
// The bytes are cut at line feeds (which no field takes) into the texts of
// the fields, each kept to the characters a field takes and filled with
// blanks to its width as an edit leaves it. The file written must load back
// to the same project, but for the blanks at the ends of the value items.
// Not tried: a value that begins with a double quote, which the file format
// does not bring back whole.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/run_time_error.h"
#include "project/input_data_file.h"
#include "project/numbers.h"
#include "project_fields.h"

namespace {

using namespace kovril;

// The fuzz input, handed out a field at a time.
class Typing {
 public:
  Typing(const std::uint8_t* data, std::size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

  // The next field's text as the line editor leaves it: ENTER, ESC and the
  // control codes up to 12 are keys, not characters.
  std::string field(std::size_t width) {
    const std::size_t end = std::min(rest_.find('\n'), rest_.size());
    std::string text;
    for (const char c : rest_.substr(0, end)) {
      const auto code = static_cast<unsigned char>(c);
      if (code > 13 && code != 27 && text.size() < width) text.push_back(c);
    }
    rest_.remove_prefix(std::min(end + 1, rest_.size()));
    // A field never edited is empty; an edited one is filled to its width.
    return text.empty() ? text : text + std::string(width - text.size(), ' ');
  }
  // A whole number from low to high.
  int number(int low, int high) {
    if (rest_.empty()) return low;
    const auto byte = static_cast<unsigned char>(rest_.front());
    rest_.remove_prefix(1);
    return low + byte % (high - low + 1);
  }

 private:
  std::string_view rest_;
};

std::string value_text(Typing& typing) {
  std::string text = typing.field(40);
  const std::size_t first = text.find_first_not_of(' ');
  if (first != std::string::npos && text[first] == '"') text[first] = '\'';
  return text;
}

void type_table(Typing& typing, AreaTable& table) {
  table.row_count = typing.number(1, max_area_rows);
  for (int k = 1; k < table.row_count; ++k) {
    AreaRow& row = table.row(k);
    row.description = typing.field(40);
    row.area = typing.field(9);
    row.c = typing.field(5);
  }
}

ProjectInputs typed_project(Typing& typing) {
  ProjectInputs in;
  type_table(typing, in.pre_areas);
  type_table(typing, in.post_areas);
  in.job_description = typing.field(40);
  for (auto item : fuzz::value_items) in.*item = value_text(typing);
  for (std::string& name : in.id_curve_files) name = value_text(typing);
  in.id_curve_file_count = static_cast<float>(typing.number(0, max_curve_files));
  in.printout_interval = static_cast<float>(typing.number(1, 999));
  in.graphics_display = static_cast<float>(typing.number(1, 3));
  // The form keeps the release rate's number beside its text, and takes no
  // text whose number a single cannot hold.
  const double rate = text_value(in.max_release_rate);
  if (!(std::fabs(rate) <= FLT_MAX)) in.max_release_rate = "";
  in.max_release_rate_value = single(text_value(in.max_release_rate));
  return in;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Typing typing(data, size);
  const ProjectInputs typed = typed_project(typing);
  ProjectInputs loaded;
  try {
    TextInput file(input_data_text(typed), "PROJECT.INP");
    loaded = read_input_data(file, ProjectInputs{});
  } catch (const RunTimeError&) {
    std::abort();  // a project that was saved does not load
  }
  fuzz::expect(fuzz::same(loaded, fuzz::without_blanks_at_value_ends(typed)));
  return 0;
}
