#include "batch/batch_clock.h"

#include <charconv>
#include <ctime>
#include <string>
#include <system_error>

namespace kovril {

EpochClock::EpochClock(long long seconds_since_epoch) {
  const auto t = static_cast<std::time_t>(seconds_since_epoch);
  std::tm utc{};
  if (::gmtime_r(&t, &utc) == nullptr) throw std::invalid_argument("SOURCE_DATE_EPOCH is beyond the calendar");
  at_ = DateTime{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec};
}

std::unique_ptr<Clock> batch_clock(const char* source_date_epoch) {
  if (source_date_epoch == nullptr) return std::make_unique<SystemClock>();
  const std::string text = source_date_epoch;
  long long seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // A four-digit year keeps the report's DATE line as wide as the clock's.
  constexpr long long year_10000 = 253402300800;
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || seconds < 0 || seconds >= year_10000)
    throw std::invalid_argument("SOURCE_DATE_EPOCH '" + text + "' is not a whole number of seconds since 1970");
  return std::make_unique<EpochClock>(seconds);
}

}  // namespace kovril
