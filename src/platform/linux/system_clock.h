// The host's clock: local time of day and date, and a monotonic count.
#pragma once

#include "platform/clock.h"

namespace orbidex {

class SystemClock : public Clock {
 public:
  double SecondsSinceMidnight() const override;
  CalendarDate Today() const override;
  std::int64_t MonotonicMs() const override;
};

}  // namespace orbidex
