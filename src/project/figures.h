#pragma once
// Figures in the lines of the checks and the summaries: a fixed
// number of decimals, rounded as the reports round them.

#include <string>

#include "project/numbers.h"
#include "project/project_inputs.h"

namespace kovril {

inline std::string fixed(double value, int decimals) {
  const std::string places = decimals > 0 ? "." + std::string(static_cast<std::size_t>(decimals), '#') : "";
  return trim(number_picture(value, "############" + places));
}

}  // namespace kovril
