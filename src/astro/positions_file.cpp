#include "astro/positions_file.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "astro/natal_file/coordinates.h"
#include "astro/personal_lines.h"
#include "astro/natal_file/text_fields.h"

namespace orbidex::astro {

namespace {

constexpr std::string_view kHeaderMark = "POSITIONS";
constexpr std::string_view kFormatVersion = "3";
constexpr std::string_view kFollowsZone = "ZONE";
constexpr std::string_view kFixedOffset = "FIXED";

constexpr std::array<std::string_view, 4> kQuarterNames = {"New Moon", "First Quarter", "Full Moon",
                                                           "Last Quarter"};
constexpr std::array<std::string_view, 4> kPhaseNames = {"Waxing Crescent", "Waxing Gibbous",
                                                         "Waning Gibbous", "Waning Crescent"};

// Bisection stops below six seconds, well inside the minute the events are
// shown to.
constexpr double kTimeResolution = 6.0 / 86400.0;

using Positions = std::array<BodyPosition, kBodyCount>;

// "+11:00", "-04:30": a clock's offset. Zones have been further than 14
// hours from UTC in the past, so this reads up to a day.
bool ClockOffset(std::string_view text, double& hours) {
  if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':') return false;
  int h = 0;
  int m = 0;
  if (!ParseInteger(text.substr(1, 2), h) || !ParseInteger(text.substr(4, 2), m) || h > 25 ||
      m > 59 || text[1] == '-' || text[4] == '-' || text[1] == '+' || text[4] == '+')
    return false;
  const double value = h + m / 60.0;
  hours = text[0] == '-' && value != 0 ? -value : value;
  return true;
}

// "HH:MM" of a day; a clock change may come at 24:00.
bool MinuteOfDay(std::string_view text, int limit, int& minute) {
  int hour = 0;
  int mm = 0;
  if (text.size() != 5 || text[2] != ':' || !ParseInteger(text.substr(0, 2), hour) ||
      !ParseInteger(text.substr(3), mm) || hour < 0 || mm < 0 || mm > 59)
    return false;
  minute = hour * 60 + mm;
  return minute <= limit;
}

double Elongation(const Positions& p) {
  return NormalizeDegrees(p[kMoon].longitude - p[kSun].longitude);
}

// Finds the events between two instants of one day; positions at the ends
// are known, the rest are computed as the bisection needs them.
class EventSearch {
 public:
  // An event found at a Julian day, before it is put in order.
  struct Found {
    double at;
    SkyEvent event;
  };

  EventSearch(const CivilDate& date, const LocalClock& clock, std::vector<Found>& found)
      : date_(date), clock_(clock), found_(found) {}

  bool Run(double ta, const Positions& pa, double tb, const Positions& pb) {
    for (int b = 0; b < kBodyCount; ++b) {
      const auto i = static_cast<std::size_t>(b);
      BodyPosition a = pa[i];
      BodyPosition z = pb[i];
      double from = ta;
      // The Sun and the Moon never turn; for the others a station splits the
      // interval into two stretches of one-way motion.
      if (b >= kMercury && (a.speed < 0) != (z.speed < 0)) {
        const bool turnsRetrograde = z.speed < 0;
        const double ts = FirstTrue(
            ta, tb, [&](double t) { return (Position(t, b).speed < 0) == turnsRetrograde; });
        Add(ts, {0, EventKind::kStation, b, 0, 0, turnsRetrograde});
        const BodyPosition atStation = Position(ts, b);
        Ingress(b, from, a, ts, atStation);
        from = ts;
        a = atStation;
      }
      Ingress(b, from, a, tb, z);
    }
    Quarter(ta, pa, tb, pb);
    return error_.empty();
  }

  const std::string& Error() const { return error_; }

 private:
  BodyPosition Position(double t, int body) {
    BodyPosition p;
    if (!BodyAt(t, body, p, &error_) && error_.empty()) error_ = "ephemeris failure";
    return p;
  }

  // The earliest instant in (ta, tb] where crossed turns true, given that it
  // is false at ta and true at tb.
  static double FirstTrue(double ta, double tb, const std::function<bool(double)>& crossed) {
    while (tb - ta > kTimeResolution) {
      const double mid = 0.5 * (ta + tb);
      if (crossed(mid))
        tb = mid;
      else
        ta = mid;
    }
    return 0.5 * (ta + tb);
  }

  void Add(double t, SkyEvent event) {
    const ClockReading reading = clock_.At(t);
    const int minute = (DayNumber(reading.date) - DayNumber(date_)) * 1440 + reading.minuteOfDay;
    // An event in the last half minute of the day stays on its day.
    event.minuteOfDay = std::clamp(minute, 0, 1439);
    event.utcOffset = RoundToMinute(reading.utcOffset);
    found_.push_back({t, event});
  }

  // Motion between ta and tb goes one way, so the body crosses at most the
  // one boundary between the signs at the two ends.
  void Ingress(int body, double ta, const BodyPosition& a, double tb, const BodyPosition& z) {
    const int from = SignOfLongitude(a.longitude);
    if (from == SignOfLongitude(z.longitude)) return;
    const bool forward = SignedAngle(z.longitude - a.longitude) > 0;
    const double boundary = NormalizeDegrees(30.0 * (forward ? from : from - 1));
    const double t = FirstTrue(ta, tb, [&](double when) {
      const double beyond = SignedAngle(Position(when, body).longitude - boundary);
      return forward ? beyond >= 0 : beyond < 0;
    });
    const int entered = forward ? from % 12 + 1 : (from == 1 ? 12 : from - 1);
    Add(t, {0, EventKind::kIngress, body, entered, 0, false});
  }

  // The Moon's elongation from the Sun only grows, by about 6 degrees in half
  // a day, so at most one quarter falls between ta and tb.
  void Quarter(double ta, const Positions& pa, double tb, const Positions& pb) {
    const double ea = Elongation(pa);
    const double travel = NormalizeDegrees(Elongation(pb) - ea);
    const int next = static_cast<int>(std::floor(ea / 90.0)) + 1;
    const double needed = next * 90.0 - ea;
    if (needed > travel) return;
    const double t = FirstTrue(ta, tb, [&](double when) {
      const double sun = Position(when, kSun).longitude;
      const double moon = Position(when, kMoon).longitude;
      return NormalizeDegrees(NormalizeDegrees(moon - sun) - ea) >= needed;
    });
    Add(t, {0, EventKind::kPhase, kMoon, 0, next % 4, false});
  }

  CivilDate date_;
  const LocalClock& clock_;
  std::vector<Found>& found_;
  std::string error_;
};

bool PeriodValid(int month, int year) {
  return month >= 0 && month <= 12 && year >= kFirstYear && year <= kLastYear;
}

// Parses the file line by line, with messages that name the line.
class PositionsReader {
 public:
  PositionsReader(std::string_view bytes, PositionsFileContents& out)
      : lines_(SplitLines(bytes)), out_(out) {}

  void Read() {
    if (lines_.empty()) {
      out_.error = "The positions file is empty.";
      return;
    }
    if (!Header()) return;
    PlannerPositions& p = out_.positions;
    const int count = PeriodDayCount(p.plannerMonth, p.plannerYear);
    const CivilDate first{p.plannerYear, p.plannerMonth == 0 ? 1 : p.plannerMonth, 1};
    std::size_t eventCount = 0;
    std::size_t changeCount = 0;
    if (lines_.size() < 2 || !ReadNatalPointsLine(SplitFields(lines_[1]), p.natalPoints))
      return (void)Fail(1, "the natal points expected.");
    std::size_t line = 2;
    for (; line < lines_.size(); ++line) {
      const std::vector<std::string_view> fields = SplitFields(lines_[line]);
      // The person's spans and passages follow the days.
      const bool daysDone = !p.voids.empty() || !p.passages.empty();
      if (fields[0] == "D" && !daysDone) {
        if (static_cast<int>(p.days.size()) == count) return (void)Fail(line, "a day too many.");
        if (!Day(line, fields, AddDays(first, static_cast<int>(p.days.size())))) return;
      } else if (fields[0] == "E" && !daysDone) {
        if (p.days.empty()) return (void)Fail(line, "an event before the first day.");
        if (!Event(line, fields, p.days.back())) return;
        ++eventCount;
      } else if (fields[0] == "C" && !daysDone) {
        if (p.days.empty()) return (void)Fail(line, "a clock change before the first day.");
        if (!Change(line, fields, p.days.back())) return;
        ++changeCount;
      } else if (fields[0] == "V" && p.passages.empty()) {
        VoidOfCourse span;
        if (!ReadVoidLine(fields, span)) return (void)Fail(line, "not a void-of-course span.");
        p.voids.push_back(span);
      } else if (fields[0] == "P") {
        TransitPassage passage;
        if (!ReadPassageLine(fields, passage)) return (void)Fail(line, "not a passage within orb.");
        p.passages.push_back(std::move(passage));
      } else if (fields[0] == "END") {
        break;
      } else {
        return (void)Fail(line, "a day, event, clock change, span, passage or end line expected.");
      }
    }
    if (line >= lines_.size()) {
      out_.error = "The positions file is incomplete: its end line is missing.";
      return;
    }
    if (static_cast<int>(p.days.size()) != count)
      return (void)Fail(line, "the file holds " + std::to_string(p.days.size()) + " days, " +
                                  std::to_string(count) + " expected.");
    const std::vector<std::string_view> end = SplitFields(lines_[line]);
    int days = 0;
    int events = 0;
    int changes = 0;
    int voids = 0;
    int passages = 0;
    if (end.size() != 6 || !ParseInteger(end[1], days) || !ParseInteger(end[2], events) ||
        !ParseInteger(end[3], changes) || !ParseInteger(end[4], voids) ||
        !ParseInteger(end[5], passages) || days != count ||
        static_cast<std::size_t>(events) != eventCount ||
        static_cast<std::size_t>(changes) != changeCount ||
        static_cast<std::size_t>(voids) != p.voids.size() ||
        static_cast<std::size_t>(passages) != p.passages.size())
      return (void)Fail(line, "the end line does not match the lines above it.");
  }

 private:
  bool Fail(std::size_t line, std::string_view what) {
    out_.error =
        "Line " + std::to_string(line + 1) + " of the positions file: " + std::string(what);
    return false;
  }

  bool Header() {
    const std::vector<std::string_view> f = SplitFields(lines_[0]);
    if (f.size() < 2 || f[0] != kHeaderMark) {
      out_.error = "This is not a positions file.";
      return false;
    }
    // Files of earlier formats lack the clock's and the person's lines; the
    // planet locations are computed again for them.
    if (f[1] != kFormatVersion) return Fail(0, "a format this program does not know.");
    if (f.size() != 12u) {
      out_.error = "This is not a positions file.";
      return false;
    }
    PlannerPositions& p = out_.positions;
    p.baseName = std::string(f[2]);
    if (p.baseName.empty() || p.baseName.size() > 8) return Fail(0, "not a valid base name.");
    if (f[3].size() != 1 || PlannerSizeName(f[3][0]).empty())
      return Fail(0, "not a valid planner size.");
    p.plannerSize = f[3][0];
    if (!ParseInteger(f[4], p.plannerMonth) || !ParseInteger(f[5], p.plannerYear) ||
        !PeriodValid(p.plannerMonth, p.plannerYear))
      return Fail(0, "not a valid planner month and year.");
    if (!ParseNumber(f[6], p.useLatitude) || std::fabs(p.useLatitude) > 90 ||
        !ParseNumber(f[7], p.useLongitude) || std::fabs(p.useLongitude) > 180)
      return Fail(0, "not a valid place of use.");
    if (!ParseUtcOffset(f[8], p.useUtcOffset)) return Fail(0, "not a valid UTC offset.");
    int days = 0;
    if (!ParseInteger(f[9], days) || days != PeriodDayCount(p.plannerMonth, p.plannerYear))
      return Fail(0, "the day count does not fit the planner's period.");
    p.useZone = std::string(f[10]);
    if (!p.useZone.empty() && !IsZoneName(p.useZone)) return Fail(0, "not a time zone name.");
    if (f[11] != kFollowsZone && f[11] != kFixedOffset)
      return Fail(0, "ZONE or FIXED expected at the end.");
    p.followsZone = f[11] == kFollowsZone;
    if (p.followsZone && p.useZone.empty()) return Fail(0, "ZONE without a time zone.");
    return true;
  }

  // A zone's abbreviation: letters, digits and signs ("AEDT", "-0430").
  static bool Abbreviation(std::string_view text) {
    if (text.size() > 8) return false;
    for (const char c : text)
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '+' || c == '-'))
        return false;
    return true;
  }

  bool Date(std::string_view text, const CivilDate& expected) { return text == DateText(expected); }

  bool Day(std::size_t line, const std::vector<std::string_view>& f, const CivilDate& date) {
    const std::size_t fields = 4 + 2 * kBodyCount + 2;
    if (f.size() != fields)
      return Fail(line, "a day line has " + std::to_string(fields) + " fields.");
    if (!Date(f[1], date)) return Fail(line, "the day " + DateText(date) + " expected.");
    DayPositions day;
    day.date = date;
    if (!ParseNumber(f[2], day.moonPhaseAngle) || day.moonPhaseAngle < 0 ||
        day.moonPhaseAngle >= 360)
      return Fail(line, "not a valid phase angle.");
    day.moonPhaseName = std::string(f[3]);
    const bool knownName =
        std::find(kQuarterNames.begin(), kQuarterNames.end(), f[3]) != kQuarterNames.end() ||
        std::find(kPhaseNames.begin(), kPhaseNames.end(), f[3]) != kPhaseNames.end();
    if (!knownName) return Fail(line, "not a phase of the Moon.");
    for (std::size_t b = 0; b < kBodyCount; ++b) {
      BodyDay& body = day.bodies[b];
      if (!ParseNumber(f[4 + 2 * b], body.longitude) || body.longitude < 0 ||
          body.longitude >= 360 || !ParseNumber(f[5 + 2 * b], body.speed))
        return Fail(line,
                    "not a valid position of " + std::string(BodyName(static_cast<int>(b))) + ".");
      body.sign = SignOfLongitude(body.longitude);
      body.retrograde = body.speed < 0;
    }
    day.utcOffset = out_.positions.useUtcOffset;
    if (!ClockOffset(f[24], day.utcOffset) || !Abbreviation(f[25]))
      return Fail(line, "not a valid clock at noon.");
    day.zoneAbbreviation = std::string(f[25]);
    out_.positions.days.push_back(std::move(day));
    return true;
  }

  bool Change(std::size_t line, const std::vector<std::string_view>& f, DayPositions& day) {
    if (f.size() != 9) return Fail(line, "a clock change line has 9 fields.");
    if (!Date(f[1], day.date)) return Fail(line, "a clock change of another day than its day.");
    ClockChange c;
    const auto dst = [](std::string_view flag, bool& value) {
      value = flag == "D";
      return flag == "D" || flag == "S";
    };
    if (!MinuteOfDay(f[2], 1440, c.minuteOfDay) || !ClockOffset(f[3], c.offsetBefore) ||
        !Abbreviation(f[4]) || !dst(f[5], c.dstBefore) || !ClockOffset(f[6], c.offsetAfter) ||
        !Abbreviation(f[7]) || !dst(f[8], c.dstAfter))
      return Fail(line, "not a valid clock change.");
    c.abbreviationBefore = std::string(f[4]);
    c.abbreviationAfter = std::string(f[7]);
    day.clockChanges.push_back(std::move(c));
    return true;
  }

  bool Event(std::size_t line, const std::vector<std::string_view>& f, DayPositions& day) {
    if (!Date(f[1], day.date)) return Fail(line, "an event of another day than the line above.");
    SkyEvent event;
    if (!MinuteOfDay(f[2], 1439, event.minuteOfDay)) return Fail(line, "not a valid time.");
    // The clock's offset comes last on every event line.
    if (f.size() < 4 || !ClockOffset(f.back(), event.utcOffset))
      return Fail(line, "not a valid UTC offset.");
    if (f[3] == "TRANSIT" || f[3] == "ASPECT") {
      if (!ReadAspectEvent(Fields(f.begin(), f.end() - 1), event))
        return Fail(line, "not an aspect of two bodies or points.");
      day.events.push_back(event);
      return true;
    }
    if (f.size() != 7) return Fail(line, "an event line has 7 fields.");
    event.body = BodyFromName(f[4]);
    if (event.body < 0) return Fail(line, "not a body.");
    if (f[3] == "INGRESS") {
      event.kind = EventKind::kIngress;
      event.sign = SignFromName(f[5]);
      if (event.sign == 0) return Fail(line, "not a sign.");
    } else if (f[3] == "PHASE") {
      event.kind = EventKind::kPhase;
      const auto found = std::find(kQuarterNames.begin(), kQuarterNames.end(), f[5]);
      if (event.body != kMoon || found == kQuarterNames.end())
        return Fail(line, "not a quarter of the Moon.");
      event.quarter = static_cast<int>(found - kQuarterNames.begin());
    } else if (f[3] == "STATION") {
      event.kind = EventKind::kStation;
      if (event.body < kMercury || (f[5] != "Retrograde" && f[5] != "Direct"))
        return Fail(line, "not a station.");
      event.retrograde = f[5] == "Retrograde";
    } else {
      return Fail(line, "not a kind of event.");
    }
    day.events.push_back(event);
    return true;
  }

  std::vector<std::string_view> lines_;
  PositionsFileContents& out_;
};

}  // namespace

std::string_view QuarterName(int quarter) {
  return quarter >= 0 && quarter < 4 ? kQuarterNames[static_cast<std::size_t>(quarter)] : "?";
}

std::string_view PhaseNameOfAngle(double elongation) {
  const int sector = static_cast<int>(NormalizeDegrees(elongation) / 90.0);
  return kPhaseNames[static_cast<std::size_t>(std::clamp(sector, 0, 3))];
}

int PeriodDayCount(int plannerMonth, int plannerYear) {
  if (plannerMonth == 0) return IsLeapYear(plannerYear) ? 366 : 365;
  return DaysInMonth(plannerYear, plannerMonth);
}

std::string PositionsZoneName(const NatalDetails& details) {
  return IsZoneName(details.useZone) ? details.useZone : std::string();
}

bool ComputePlannerPositions(const NatalDetails& details, const LocalClock& clock,
                             PlannerPositions& positions, std::string& error) {
  error = ValidateNatalDetails(details);
  if (!error.empty()) return false;
  PlannerPositions result;
  result.baseName = details.baseName;
  result.plannerSize = details.plannerSize;
  result.plannerMonth = details.plannerMonth;
  result.plannerYear = details.plannerYear;
  // Kept as the file holds them, so that the file reads back equal.
  result.useLatitude = RoundMicro(details.useLatitude);
  result.useLongitude = RoundMicro(details.useLongitude);
  result.useUtcOffset = RoundToMinute(details.useUtcOffset);
  result.useZone = PositionsZoneName(details);
  result.followsZone = clock.followsZone();

  const int count = PeriodDayCount(details.plannerMonth, details.plannerYear);
  const CivilDate first{details.plannerYear, details.plannerMonth == 0 ? 1 : details.plannerMonth,
                        1};

  // Each day is looked at three times: its midnight, its noon and the next
  // midnight of the local clock (a day of a clock change is shorter or
  // longer than 24 hours).
  Positions dayStart;
  double startJd = clock.InstantOf(first, 0);
  if (!AllBodiesAt(startJd, dayStart, &error)) return false;
  result.days.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    const CivilDate date = AddDays(first, k);
    const double noonJd = clock.InstantOf(date, 12 * 60);
    const double endJd = clock.InstantOf(AddDays(first, k + 1), 0);
    Positions noon;
    Positions dayEnd;
    if (!AllBodiesAt(noonJd, noon, &error) || !AllBodiesAt(endJd, dayEnd, &error)) return false;

    DayPositions day;
    day.date = date;
    for (std::size_t b = 0; b < kBodyCount; ++b) {
      BodyDay& body = day.bodies[b];
      body.longitude = NormalizeDegrees(RoundMicro(noon[b].longitude));
      body.speed = RoundMicro(noon[b].speed);
      body.sign = SignOfLongitude(body.longitude);
      body.retrograde = body.speed < 0;
    }
    day.moonPhaseAngle = NormalizeDegrees(RoundMicro(Elongation(noon)));
    const ClockReading atNoon = clock.At(noonJd);
    day.utcOffset = RoundToMinute(atNoon.utcOffset);
    day.zoneAbbreviation = atNoon.abbreviation;
    day.clockChanges = clock.ChangesOn(date, startJd, endJd);
    for (ClockChange& change : day.clockChanges) {
      change.offsetBefore = RoundToMinute(change.offsetBefore);
      change.offsetAfter = RoundToMinute(change.offsetAfter);
    }

    std::vector<EventSearch::Found> found;
    EventSearch search(date, clock, found);
    if (!search.Run(startJd, dayStart, noonJd, noon) || !search.Run(noonJd, noon, endJd, dayEnd)) {
      error = search.Error();
      return false;
    }
    // In order of time: on the day the clocks go back, the clock times of
    // the repeated hour come twice.
    std::stable_sort(
        found.begin(), found.end(),
        [](const EventSearch::Found& a, const EventSearch::Found& b) { return a.at < b.at; });
    for (const EventSearch::Found& f : found) day.events.push_back(f.event);
    day.moonPhaseName = std::string(PhaseNameOfAngle(day.moonPhaseAngle));
    for (const SkyEvent& event : day.events)
      if (event.kind == EventKind::kPhase)
        day.moonPhaseName = std::string(QuarterName(event.quarter));

    result.days.push_back(std::move(day));
    startJd = endJd;
    dayStart = dayEnd;
  }
  positions = std::move(result);
  return true;
}

std::string PositionsFileName(std::string_view baseName) { return std::string(baseName) + ".POS"; }

std::string WritePositionsFile(const PlannerPositions& p) {
  std::string out;
  const auto line = [&](std::initializer_list<std::string_view> fields) {
    bool first = true;
    for (std::string_view field : fields) {
      if (!first) out += ',';
      out += field;
      first = false;
    }
    out += "\r\n";
  };
  line({kHeaderMark, kFormatVersion, p.baseName, std::string(1, p.plannerSize),
        FormatPadded(p.plannerMonth, 2), FormatPadded(p.plannerYear, 4),
        FormatSigned(p.useLatitude, 6), FormatSigned(p.useLongitude, 6),
        FormatUtcOffset(p.useUtcOffset), std::to_string(p.days.size()), p.useZone,
        p.followsZone ? kFollowsZone : kFixedOffset});
  out += NatalPointsLine(p.natalPoints) + "\r\n";
  std::size_t events = 0;
  std::size_t changes = 0;
  for (const DayPositions& day : p.days) {
    const std::string date = DateText(day.date);
    std::string dayLine =
        "D," + date + "," + FormatFixed(day.moonPhaseAngle, 6) + "," + day.moonPhaseName;
    for (const BodyDay& body : day.bodies)
      dayLine += "," + FormatFixed(body.longitude, 6) + "," + FormatSigned(body.speed, 6);
    out += dayLine + "," + FormatUtcOffset(day.utcOffset) + "," + day.zoneAbbreviation + "\r\n";
    for (const ClockChange& c : day.clockChanges) {
      line({"C", date, ClockText(c.minuteOfDay), FormatUtcOffset(c.offsetBefore),
            c.abbreviationBefore, c.dstBefore ? "D" : "S", FormatUtcOffset(c.offsetAfter),
            c.abbreviationAfter, c.dstAfter ? "D" : "S"});
      ++changes;
    }
    for (const SkyEvent& e : day.events) {
      const std::string time = ClockText(e.minuteOfDay);
      const std::string offset = FormatUtcOffset(e.utcOffset);
      switch (e.kind) {
        case EventKind::kIngress:
          line({"E", date, time, "INGRESS", BodyName(e.body), SignName(e.sign), offset});
          break;
        case EventKind::kPhase:
          line({"E", date, time, "PHASE", BodyName(e.body), QuarterName(e.quarter), offset});
          break;
        case EventKind::kStation:
          line({"E", date, time, "STATION", BodyName(e.body),
                e.retrograde ? "Retrograde" : "Direct", offset});
          break;
        case EventKind::kTransit:
        case EventKind::kAspect: line({"E", date, time, AspectEventFields(e), offset}); break;
      }
      ++events;
    }
  }
  for (const VoidOfCourse& span : p.voids) out += VoidLine(span) + "\r\n";
  for (const TransitPassage& passage : p.passages) out += PassageLine(passage) + "\r\n";
  line({"END", std::to_string(p.days.size()), std::to_string(events), std::to_string(changes),
        std::to_string(p.voids.size()), std::to_string(p.passages.size())});
  return out;
}

PositionsFileContents ReadPositionsFile(std::string_view bytes) {
  PositionsFileContents contents;
  PositionsReader(bytes, contents).Read();
  return contents;
}

}  // namespace orbidex::astro
