#pragma once
// The small services beside the console and keyboard.

#include <string>

namespace kovril {

class Speaker {
 public:
  virtual ~Speaker() = default;
  // A tone of `hertz` for `ticks` clock ticks (18.2 ticks a second).
  virtual void tone(int hertz, int ticks) = 0;
};

struct DateTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime now() = 0;
};

// The system clock, local time, seconds rounded to the nearest second.
class SystemClock final : public Clock {
 public:
  DateTime now() override;
};

}  // namespace kovril
