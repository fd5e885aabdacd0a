// A whole month of a person's events held against a scan of its own: the
// Swiss Ephemeris asked directly for every body at every minute, and every
// crossing of an exact aspect, a sign boundary or an orb's edge seen between
// two minutes. Each exact moment the planet-locations program finds must
// fall in the minute the scan sees it cross, none may be missing and none
// extra; so for the void-of-course spans and the passages' days in orb.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "astro/natal_chart.h"
#include "astro/natal_file/natal_points.h"
#include "astro/personal_events.h"
#include "astro/planner_positions.h"
#include "astro/positions_file.h"
#include "support/files.h"

namespace orbidex::astro {
namespace {

constexpr int kBodies = 10;
constexpr int kPoints = kNatalPointCount;  // the bodies, AC, MC and the node
constexpr double kMinute = 1.0 / 1440.0;
// The aspects both ways round, with their kinds: 0 conjunction, 1 sextile,
// 2 square, 3 trine, 4 opposition.
constexpr std::array<double, 8> kAngles = {0, 60, 300, 90, 270, 120, 240, 180};
constexpr std::array<int, 8> kKindOf = {0, 1, 1, 2, 2, 3, 3, 4};

double Wrapped(double degrees) { return degrees - 360.0 * std::floor((degrees + 180.0) / 360.0); }

// One crossing the scan saw: in the minute after `minute` (local minutes
// since 1970) the aspect of body to target became exact.
struct Seen {
  std::int64_t minute;
  bool transit;  // to a natal point, else between two bodies
  int body;
  int target;
  int kind;
};

struct Person {
  const char* name;
  const char* natalFile;  // in the package, or null for the details below
  int scanYear;
  int scanMonth;
};

NatalFileContents OwnPerson() {
  // Born in Lagos at the end of a February, using a planner in Auckland
  // thirteen hours east of UTC for the leap February 2028.
  NatalFileContents c;
  NatalDetails& d = c.details;
  d.name = "Ines Okafor";
  d.baseName = "INES";
  d.birthYear = 2001, d.birthMonth = 2, d.birthDay = 28, d.birthHour = 16, d.birthMinute = 40;
  d.birthUtcOffset = 1.0;
  d.birthLatitude = 6.5244, d.birthLongitude = 3.3792;
  d.usePlace = "Auckland";
  d.useLatitude = -36.8485, d.useLongitude = 174.7633, d.useUtcOffset = 13.0;
  d.plannerSize = 'W', d.plannerMonth = 2, d.plannerYear = 2028;
  std::string error;
  EXPECT_TRUE(ComputeNatalChart(d, c.chart, error)) << error;
  return c;
}

NatalFileContents Natal(const Person& person) {
  if (!person.natalFile) return OwnPerson();
  NatalFileContents c = ReadNatalFile(test::PackageFile(person.natalFile));
  EXPECT_TRUE(c.ok()) << person.natalFile << ": " << c.error;
  // The file does not keep the node; the programs compute it on reading.
  std::string error;
  EXPECT_TRUE(AddNatalNode(c.chart, error)) << error;
  return c;
}

// Every body's longitude at every minute from three days before the month
// to three days after it, in the planner's time at its fixed offset.
class MinuteScan {
 public:
  MinuteScan(int year, int month, double utcOffset) {
    const CivilDate first{year, month, 1};
    const CivilDate start = AddDays(first, -3);
    const CivilDate end = AddDays(first, DaysInMonth(year, month) + 3);
    base_ = static_cast<std::int64_t>(DayNumber(start)) * 1440;
    monthFrom_ = static_cast<std::int64_t>(DayNumber(first)) * 1440;
    monthTo_ = monthFrom_ + DaysInMonth(year, month) * 1440;
    const double t0 =
        swe_julday(start.year, start.month, start.day, 0.0, SE_GREG_CAL) - utcOffset / 24.0;
    const int minutes = (DayNumber(end) - DayNumber(start)) * 1440;
    swe_set_ephe_path(nullptr);
    longitudes_.resize(static_cast<std::size_t>(minutes) + 1);
    for (int k = 0; k <= minutes; ++k)
      for (int b = 0; b < kBodies; ++b) {
        double xx[6];
        char serr[AS_MAXCH];
        EXPECT_GE(swe_calc_ut(t0 + k * kMinute, b, SEFLG_SWIEPH, xx, serr), 0) << serr;
        longitudes_[static_cast<std::size_t>(k)][static_cast<std::size_t>(b)] = xx[0];
      }
  }

  // Calls seen(k, value) for every minute k at whose end the angle has
  // crossed the value: a change of side, not the jump half a turn away.
  template <class AngleAt, class Seen>
  void Crossings(AngleAt angle, double value, Seen seen) const {
    double before = Wrapped(angle(longitudes_[0]) - value);
    for (std::size_t k = 1; k < longitudes_.size(); ++k) {
      const double now = Wrapped(angle(longitudes_[k]) - value);
      if ((before < 0) != (now < 0) && std::fabs(before - now) < 90) seen(k - 1);
      before = now;
    }
  }

  std::int64_t MinuteOf(std::size_t k) const { return base_ + static_cast<std::int64_t>(k); }
  bool InMonth(std::int64_t minute) const { return minute >= monthFrom_ && minute < monthTo_; }
  std::size_t size() const { return longitudes_.size(); }
  const std::array<double, kBodies>& At(std::size_t k) const { return longitudes_[k]; }

 private:
  std::vector<std::array<double, kBodies>> longitudes_;
  std::int64_t base_ = 0;
  std::int64_t monthFrom_ = 0;
  std::int64_t monthTo_ = 0;
};

// Pairs each of ours with one the scan saw in the same minute; what is left
// on either side is missing or extra.
void ExpectSameMoments(const std::vector<Seen>& ours, const std::vector<Seen>& scanned,
                       const char* what) {
  std::vector<bool> used(ours.size());
  int matched = 0;
  for (const Seen& s : scanned) {
    bool found = false;
    for (std::size_t i = 0; i < ours.size() && !found; ++i) {
      const Seen& o = ours[i];
      if (used[i] || o.transit != s.transit || o.body != s.body || o.target != s.target ||
          o.kind != s.kind || o.minute < s.minute || o.minute > s.minute + 1)
        continue;
      used[i] = found = true;
      ++matched;
    }
    EXPECT_TRUE(found) << what << " missing: body " << s.body << " target " << s.target << " kind "
                       << s.kind << " in the minute after " << s.minute % 1440 << " of day "
                       << s.minute / 1440;
  }
  for (std::size_t i = 0; i < ours.size(); ++i)
    EXPECT_TRUE(used[i]) << what << " extra: body " << ours[i].body << " target " << ours[i].target
                         << " kind " << ours[i].kind << " at " << ours[i].minute % 1440
                         << " of day " << ours[i].minute / 1440;
  EXPECT_GT(matched, 0) << what;
}

class MonthScan : public ::testing::TestWithParam<Person> {};

TEST_P(MonthScan, EveryExactMomentAgreesWithAMinuteByMinuteScan) {
  const Person& person = GetParam();
  const NatalFileContents natal = Natal(person);
  PlannerPositions positions;
  std::string error;
  ASSERT_TRUE(ComputePlannerPositions(natal.details, LocalClock::Fixed(natal.details.useUtcOffset),
                                      positions, error))
      << error;
  ASSERT_TRUE(
      AddPersonalEvents(natal.chart, LocalClock::Fixed(positions.useUtcOffset), positions, error))
      << error;
  const NatalPoints natalPoints = NatalPointsOf(natal.chart);
  const MinuteScan scan(person.scanYear, person.scanMonth, positions.useUtcOffset);

  // Ours, in the scanned month.
  std::vector<Seen> transits;
  std::vector<Seen> aspects;
  for (const DayPositions& day : positions.days)
    for (const SkyEvent& e : day.events) {
      const std::int64_t minute = MinuteCount({day.date, e.minuteOfDay});
      if (!scan.InMonth(minute)) continue;
      const Seen seen{minute, e.kind == EventKind::kTransit, e.body, e.target,
                      static_cast<int>(e.aspect)};
      if (e.kind == EventKind::kTransit) transits.push_back(seen);
      if (e.kind == EventKind::kAspect) aspects.push_back(seen);
    }

  // The scan's transits and the orb edges of every body but the Moon.
  std::vector<Seen> scannedTransits;
  std::vector<Seen> orbEdges;
  for (int b = 0; b < kBodies; ++b)
    for (int p = 0; p < kPoints; ++p)
      for (std::size_t a = 0; a < kAngles.size(); ++a) {
        const auto body = [b](const std::array<double, kBodies>& l) {
          return l[static_cast<std::size_t>(b)];
        };
        const double exact = natalPoints[static_cast<std::size_t>(p)] + kAngles[a];
        scan.Crossings(body, exact, [&](std::size_t k) {
          if (scan.InMonth(scan.MinuteOf(k)) && scan.InMonth(scan.MinuteOf(k + 1) - 1))
            scannedTransits.push_back({scan.MinuteOf(k), true, b, p, kKindOf[a]});
        });
        if (b == kMoon) continue;
        for (double edge : {-1.0, 1.0})
          scan.Crossings(body, exact + edge, [&](std::size_t k) {
            orbEdges.push_back({scan.MinuteOf(k), true, b, p, kKindOf[a]});
          });
      }
  ExpectSameMoments(transits, scannedTransits, "transit");

  // Aspects between two bodies, and the Moon's aspects and sign changes for
  // the void of course.
  std::vector<Seen> scannedAspects;
  std::vector<std::int64_t> moonAspects;
  for (int i = 0; i < kBodies; ++i)
    for (int j = i + 1; j < kBodies; ++j)
      for (std::size_t a = 0; a < kAngles.size(); ++a) {
        const auto apart = [i, j](const std::array<double, kBodies>& l) {
          return l[static_cast<std::size_t>(i)] - l[static_cast<std::size_t>(j)];
        };
        scan.Crossings(apart, kAngles[a], [&](std::size_t k) {
          if (i == kMoon || j == kMoon) moonAspects.push_back(scan.MinuteOf(k));
          if (scan.InMonth(scan.MinuteOf(k)) && scan.InMonth(scan.MinuteOf(k + 1) - 1))
            scannedAspects.push_back({scan.MinuteOf(k), false, i, j, kKindOf[a]});
        });
      }
  ExpectSameMoments(aspects, scannedAspects, "aspect");

  std::vector<std::int64_t> ingresses;
  for (std::size_t k = 1; k < scan.size(); ++k)
    if (std::floor(scan.At(k)[kMoon] / 30) != std::floor(scan.At(k - 1)[kMoon] / 30))
      ingresses.push_back(scan.MinuteOf(k - 1));
  std::sort(moonAspects.begin(), moonAspects.end());
  std::vector<std::pair<std::int64_t, std::int64_t>> scannedVoids;
  for (std::size_t k = 1; k < ingresses.size(); ++k) {
    std::int64_t begins = ingresses[k - 1];
    for (std::int64_t a : moonAspects)
      if (a > ingresses[k - 1] && a <= ingresses[k]) begins = a;
    if (ingresses[k] + 1 > scan.MinuteOf(0) + 3 * 1440 &&
        begins < scan.MinuteOf(scan.size() - 1) - 3 * 1440)
      scannedVoids.emplace_back(begins, ingresses[k]);
  }
  std::vector<std::pair<std::int64_t, std::int64_t>> ourVoids;
  for (const VoidOfCourse& v : positions.voids) {
    const std::int64_t begins = MinuteCount(v.begins);
    const std::int64_t ends = MinuteCount(v.ends);
    if (ends + 1 > scan.MinuteOf(0) + 3 * 1440 &&
        begins < scan.MinuteOf(scan.size() - 1) - 3 * 1440)
      ourVoids.emplace_back(begins, ends);
  }
  ASSERT_EQ(ourVoids.size(), scannedVoids.size());
  for (std::size_t k = 0; k < ourVoids.size(); ++k) {
    EXPECT_GE(ourVoids[k].first, scannedVoids[k].first) << "void " << k;
    EXPECT_LE(ourVoids[k].first, scannedVoids[k].first + 1) << "void " << k;
    EXPECT_GE(ourVoids[k].second, scannedVoids[k].second) << "void " << k;
    EXPECT_LE(ourVoids[k].second, scannedVoids[k].second + 1) << "void " << k;
  }

  // A passage comes into orb and leaves it on days the scan sees an edge
  // crossed; its exact moments in the month are the day's transits.
  int edgesChecked = 0;
  for (const TransitPassage& p : positions.passages) {
    for (const auto& [known, date] :
         {std::pair{p.fromKnown, p.from}, std::pair{p.untilKnown, p.until}}) {
      const std::int64_t day = static_cast<std::int64_t>(DayNumber(date)) * 1440;
      if (!known || !scan.InMonth(day)) continue;
      bool seen = false;
      for (const Seen& e : orbEdges)
        seen = seen || (e.body == p.body && e.target == p.point &&
                        e.kind == static_cast<int>(p.aspect) && e.minute / 1440 == day / 1440);
      EXPECT_TRUE(seen) << "no orb edge of body " << p.body << " point " << p.point << " on day "
                        << day / 1440;
      ++edgesChecked;
    }
    for (const PlannerMoment& m : p.exact) {
      const std::int64_t minute = MinuteCount(m);
      if (!scan.InMonth(minute)) continue;
      bool listed = false;
      for (const Seen& t : transits)
        listed = listed || (t.minute == minute && t.body == p.body && t.target == p.point &&
                            t.kind == static_cast<int>(p.aspect));
      EXPECT_TRUE(listed) << "a passage's exact moment is not among the day's transits";
    }
  }
  EXPECT_GT(edgesChecked, 0);
}

// The package's three persons in a month of their planners, and one of our
// own in a leap February thirteen hours east of UTC.
INSTANTIATE_TEST_SUITE_P(
    Persons, MonthScan,
    ::testing::Values(Person{"Sample", "SAMPLE.NAT", 2027, 7}, Person{"Anna", "ANNA.NAT", 2027, 12},
                      Person{"Jones", "JONES.NAT", 2027, 3}, Person{"Ines", nullptr, 2028, 2}),
    [](const ::testing::TestParamInfo<Person>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orbidex::astro
