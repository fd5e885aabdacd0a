/*
 * Answers each query from a fresh clock_gettime reading, split into local fields for time of day
 * and date; MonotonicMs uses a clock that setting the system time does not move.
 */
#include "platform/linux/system_clock.h"

#include <time.h>

namespace orbidex {

namespace {

tm LocalNow(timespec& now) {
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  const time_t seconds = now.tv_sec;
  localtime_r(&seconds, &local);
  return local;
}

}  // namespace

double SystemClock::SecondsSinceMidnight() const {
  timespec now{};
  const tm local = LocalNow(now);
  // 01:02:03.5 gives 3600 + 120 + 3.5 = 3723.5.
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         static_cast<double>(now.tv_nsec) / 1e9;
}

CalendarDate SystemClock::Today() const {
  timespec now{};
  const tm local = LocalNow(now);
  // tm_year counts from 1900 and tm_mon from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::int64_t SystemClock::MonotonicMs() const {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace orbidex
