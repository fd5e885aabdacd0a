// Time of day, the calendar date and the random generator.
#pragma once

#include <cstdint>

namespace orbidex {

struct CalendarDate {
  int year = 1970;
  int month = 1;
  int day = 1;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double SecondsSinceMidnight() const = 0;
  virtual CalendarDate Today() const = 0;
  // A monotonic count of milliseconds, for pacing screen updates.
  virtual std::int64_t MonotonicMs() const = 0;
};

// A uniform generator in [0, 1).
class Random {
 public:
  virtual ~Random() = default;
  virtual void Seed(double seed) = 0;
  virtual double Next() = 0;
};

// The generator the product uses: a 64-bit linear congruential generator,
// small and the same on every host.
class LcgRandom : public Random {
 public:
  void Seed(double seed) override;
  double Next() override;

 private:
  std::uint64_t state_ = 0x853C49E6748FEA9BULL;
};

}  // namespace orbidex
