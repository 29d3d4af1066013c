#include "project/checks.h"

#include "platform/run_time_error.h"
#include "project/numbers.h"
#include "project/project_inputs.h"

namespace kovril {

float checked_value(const std::string& name, const std::string& text, Findings& out) {
  try {
    return single(text_value(text));
  } catch (const RunTimeError&) {
    out.push_back({Severity::Error, name + " '" + trim(text) + "' is beyond the range of the program's numbers"});
    return 0;
  }
}

void check_points(const std::string& file, const char* key_name, std::span<const float> keys, const char* value_name,
                  std::span<const float> values, int count, Findings& out) {
  for (std::size_t k = 2; k <= static_cast<std::size_t>(count); ++k) {
    if (keys[k] < keys[k - 1]) {
      out.push_back({Severity::Error, file + ": the " + key_name + " falls from " + number_text(keys[k - 1]) + " to " +
                                          number_text(keys[k]) + " at point " + std::to_string(k) +
                                          "; a lookup needs them rising"});
      break;
    }
    if (keys[k] == keys[k - 1]) {
      out.push_back({Severity::Error, file + ": the " + key_name + " " + number_text(keys[k]) +
                                          " stands twice, at points " + std::to_string(k - 1) + " and " +
                                          std::to_string(k) + "; a lookup there divides by zero"});
      break;
    }
  }
  for (std::size_t k = 1; k <= static_cast<std::size_t>(count); ++k)
    if (values[k] < 0) {
      out.push_back({Severity::Warning, file + ": the " + value_name + " " + number_text(values[k]) + " at point " +
                                            std::to_string(k) + " is negative"});
      break;
    }
}

void check_direction(const std::string& file, const char* value_name, std::span<const float> values,
                     const char* key_name, std::span<const float> keys, int count, bool falls, const char* why,
                     Findings& out) {
  for (std::size_t k = 2; k <= static_cast<std::size_t>(count); ++k) {
    const bool turns = falls ? values[k] > values[k - 1] : values[k] < values[k - 1];
    if (!(keys[k] > keys[k - 1]) || !turns) continue;
    out.push_back({Severity::Warning, file + ": the " + value_name + (falls ? " rises" : " falls") + " from " +
                                          number_text(values[k - 1]) + " to " + number_text(values[k]) + " as " +
                                          key_name + " rises from " + number_text(keys[k - 1]) + " to " +
                                          number_text(keys[k]) + " (points " + std::to_string(k - 1) + " and " +
                                          std::to_string(k) + ")" + why});
    return;
  }
}

}  // namespace kovril
