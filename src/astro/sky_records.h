// The sky's records of a positions file beside the day's events: the
// rising and setting of the Sun and the Moon at the place of use, and the
// eclipses of the period with how they look from there.
#pragma once

#include "astro/planner_time.h"

namespace orbidex::astro {

// A moment on the planner's clock with the UTC offset in force then, so
// that a time of the repeated hour names its clock.
struct ClockMoment {
  PlannerMoment moment;
  double utcOffset = 0;
  friend bool operator==(const ClockMoment&, const ClockMoment&) = default;
};

// Minutes of UT since 1970, for putting moments of different clocks in order.
inline double InstantMinutes(const ClockMoment& m) {
  return static_cast<double>(MinuteCount(m.moment)) - m.utcOffset * 60.0;
}

// A body's rising and setting on one local day. Near the poles the Sun
// (and the Moon) may stay up or down the whole day.
enum class Horizon { kRisesOrSets, kUpAllDay, kDownAllDay };

struct RiseSet {
  Horizon horizon = Horizon::kRisesOrSets;
  bool rises = false;  // the day holds a rising (the Moon skips one a month)
  ClockMoment rise;
  bool sets = false;
  ClockMoment set;
  friend bool operator==(const RiseSet&, const RiseSet&) = default;
};

enum class EclipseKind { kTotal, kAnnular, kHybrid, kPartial, kPenumbral };

struct Eclipse {
  bool solar = true;
  EclipseKind kind = EclipseKind::kPartial;
  ClockMoment greatest;  // the greatest eclipse anywhere on the Earth
  // Solar: the fraction of the Sun's diameter covered where the eclipse is
  // greatest; lunar: the umbral magnitude, the penumbral one for a
  // penumbral eclipse.
  double magnitude = 0;
  double longitude = 0;  // the Sun's (solar) or the Moon's (lunar) at greatest
  // Solar: some of it is seen from the place of use with the Sun up; lunar:
  // the Moon is up there at the greatest eclipse.
  bool visible = false;
  // A solar eclipse seen from the place: from the first contact (or
  // sunrise) to the last (or sunset), its local greatest, and the fraction
  // of the Sun's disc covered then.
  ClockMoment begins;
  ClockMoment maximum;
  ClockMoment ends;
  double obscuration = 0;
  friend bool operator==(const Eclipse&, const Eclipse&) = default;
};

}  // namespace orbidex::astro
