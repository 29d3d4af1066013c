#include "platform/services.h"

#include <chrono>
#include <ctime>

namespace kovril {

DateTime SystemClock::now() {
  using namespace std::chrono;
  const auto rounded = round<seconds>(system_clock::now());
  const std::time_t t = system_clock::to_time_t(rounded);
  std::tm local{};
  localtime_r(&t, &local);
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace kovril
