// libFuzzer target: the input data file reader on any bytes. A file it takes
// must come back the same when its inputs are written out and read again,
// but for the blanks at the ends of the value items: a value in double
// quotes keeps its blanks on the first reading and loses them on the next.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/run_time_error.h"
#include "project/input_data_file.h"
#include "project_fields.h"

namespace {

using kovril::ProjectInputs;
using kovril::fuzz::same;
using kovril::fuzz::without_blanks_at_value_ends;

ProjectInputs read(std::string bytes, const ProjectInputs& current) {
  kovril::TextInput file(std::move(bytes));
  return kovril::read_input_data(file, current);
}

// What the first reading replaces: text in every row, so that a row the
// reader fails to blank differs from the second reading over fresh inputs.
ProjectInputs filled_current() {
  ProjectInputs in;
  for (kovril::AreaTable* table : {&in.pre_areas, &in.post_areas})
    for (kovril::AreaRow& row : table->rows) row = {"OLD ROW", "        1", "   .5"};
  in.report_file = "OLD.RPT";
  in.max_release_rate_value = 42;
  return in;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ProjectInputs current = filled_current();
  ProjectInputs first;
  try {
    first = read(std::string(reinterpret_cast<const char*>(data), size), current);
  } catch (const kovril::RunTimeError&) {
    return 0;  // a corrupted file: nothing is loaded
  }
  ProjectInputs again;
  try {
    again = read(kovril::input_data_text(first), ProjectInputs{});
  } catch (const kovril::RunTimeError&) {
    __builtin_trap();  // what was written cannot be read back
  }
  if (!same(again, without_blanks_at_value_ends(first))) __builtin_trap();
  return 0;
}
