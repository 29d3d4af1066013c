#pragma once
// The clock of a batch run: the system clock, or the moment that
// SOURCE_DATE_EPOCH names (seconds since 1970-01-01 00:00:00 UTC, the
// reproducible-builds convention), shown in UTC, so that two runs write the
// same bytes.

#include <memory>
#include <stdexcept>

#include "platform/services.h"

namespace kovril {

// A clock that always shows the same moment.
class EpochClock final : public Clock {
 public:
  explicit EpochClock(long long seconds_since_epoch);
  DateTime now() override { return at_; }

 private:
  DateTime at_;
};

// The clock for the value of SOURCE_DATE_EPOCH (null when it is not set).
// Throws std::invalid_argument when the value is not a whole number of
// seconds from 0 up.
std::unique_ptr<Clock> batch_clock(const char* source_date_epoch);

}  // namespace kovril
