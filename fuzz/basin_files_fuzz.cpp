// Any bytes as each of the three basin files, and the lookups on whatever a
// reader accepts, on their own and through a cursor. A reader may refuse a file only as corrupted (62) or for a
// number beyond the single range (6), with the file's name and a reason; a
// lookup may fail only by dividing by zero (11) or by overflowing
// (6), and may not look past the points read. Anything else (a crash, a
// sanitizer report, a table out of shape) is a fault.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/run_time_error.h"
#include "routing/basin_files.h"

namespace {

using kovril::ErrorCode;
using kovril::RunTimeError;
using kovril::fuzz::expect;

// Reads the bytes with `read`; returns whether the file was accepted.
bool accepted(const std::string& name, const std::function<void(kovril::TextInput&)>& read, const std::uint8_t* data,
              std::size_t size) {
  kovril::TextInput file = kovril::fuzz::file_of(data, size, name);
  try {
    read(file);
  } catch (const kovril::FileError& error) {
    expect(error.code() == ErrorCode::InputPastEnd || error.code() == ErrorCode::Overflow);
    expect(error.file() == name && !error.reason().empty());
    return false;
  }
  return true;
}

// The value a lookup answers, or the code of the error it raises.
struct Answer {
  float value = 0;
  ErrorCode error{};
  bool operator==(const Answer&) const = default;
};

template <typename Table>
Answer answer(float (*lookup)(const Table&, float), const Table& table, float x) {
  try {
    return {lookup(table, x), ErrorCode{}};
  } catch (const RunTimeError& error) {
    expect(error.code() == ErrorCode::DivisionByZero || error.code() == ErrorCode::Overflow);
    return {0, error.code()};
  }
}

// Looks up at both ends of the keys read, between them and beyond them, on
// the table as read and on a copy with other entries beyond point n: only
// the points read may decide the answer.
template <typename Table, typename Column>
void look_up(const Table& table, Column Table::*keys, Column Table::*values, float (*lookup)(const Table&, float)) {
  expect(table.count >= 2 && table.count <= kovril::max_basin_points);
  const auto n = static_cast<std::size_t>(table.count);
  const float first = (table.*keys)[1], last = (table.*keys)[n];
  Table other = table;
  for (std::size_t k = n + 1; k <= kovril::max_basin_points; ++k) {
    (other.*keys)[k] = last + static_cast<float>(k);
    (other.*values)[k] = 12345;
  }
  for (const float x : {first, last, first / 2 + last / 2, first - 1, last + 1, 0.0f, (table.*keys)[2]})
    expect(answer(lookup, table, x) == answer(lookup, other, x));

  // A run of lookups through one cursor, up the keys and down again, with
  // repeats and a NaN: each answers what the lookup on its own answers, and
  // its unchecked lookup, where it answers at all (not NaN), the same value,
  // or infinity where the lookup overflows.
  kovril::IntervalCursor cursor(table.*keys, table.*values, table.count);
  std::vector<float> run;
  for (int i = 0; i <= 24; ++i) run.push_back(first + (last - first) * static_cast<float>(i) / 20 - 1);
  for (int i = 24; i >= 0; --i) run.insert(run.end(), 2, first + (last - first) * static_cast<float>(i) / 20 - 1);
  run.insert(run.end(), {(table.*keys)[2], std::numeric_limits<float>::quiet_NaN(), last, last});
  for (const float x : run) {
    const float fast = cursor.unchecked(x);
    Answer got;
    try {
      got = {cursor(x), ErrorCode{}};
    } catch (const RunTimeError& error) {
      got = {0, error.code()};
    }
    expect(got == answer(lookup, table, x));
    if (fast == fast)
      expect(got.error == ErrorCode{} ? fast == got.value : got.error == ErrorCode::Overflow && std::isinf(fast));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name = "BASIN.DAT";
  kovril::Hydrograph h;
  if (accepted(name, [&](kovril::TextInput& file) { kovril::parse_hydrograph_file(file, h); }, data, size)) {
    expect(h.start_time == h.time[1]);
    expect(h.end_time == h.time[static_cast<std::size_t>(h.count)]);
    expect(h.end_flow == h.flow[static_cast<std::size_t>(h.count)]);
    look_up(h, &kovril::Hydrograph::time, &kovril::Hydrograph::flow, kovril::inflow_at_time);
  }
  kovril::StageStorageCurve storage;
  if (accepted(name, [&](kovril::TextInput& file) { kovril::parse_stage_storage_file(file, storage); }, data, size))
    look_up(storage, &kovril::StageStorageCurve::storage, &kovril::StageStorageCurve::stage,
            kovril::stage_for_volume);
  kovril::StageDischargeCurve discharge;
  if (accepted(name, [&](kovril::TextInput& file) { kovril::parse_stage_discharge_file(file, discharge); }, data,
               size))
    look_up(discharge, &kovril::StageDischargeCurve::stage, &kovril::StageDischargeCurve::discharge,
            kovril::outflow_for_stage);
  return 0;
}
