/*
 * Turns a planner's computed sky into lines of comma-separated text and reads such text back. The
 * writer puts out a heading, the natal points, the days with what belongs to them, then eclipses,
 * void spans and passages, and last an end line of counts. The reader walks the lines in that
 * order, fills the result as it goes and stops at the first line that does not fit, leaving a
 * message. Both use the same marks and name tables, so a change to a line's layout on one side
 * needs the same change on the other.
 */
#include "astro/positions_file.h"

#include <algorithm>
#include <cmath>

#include "astro/natal_file/coordinates.h"
#include "astro/natal_file/text_fields.h"
#include "astro/personal_lines.h"
#include "astro/sky_lines.h"

namespace orbidex::astro {

namespace {

constexpr std::string_view kHeaderMark = "POSITIONS";
// The reader compares this text exactly and takes no other version, so a new line layout needs a
// new value here.
constexpr std::string_view kFormatVersion = "4";
constexpr std::string_view kNodeName = "True Node";
constexpr std::string_view kFollowsZone = "ZONE";
constexpr std::string_view kFixedOffset = "FIXED";

// The index is SkyEvent's quarter, as EventSearch works it out. An elongation of 178 gives
// floor(178 / 90) + 1 = 2, the Full Moon ahead; 358 gives 4, and 4 % 4 = 0 is the New Moon. The
// spellings are also the file's own words, so changing one makes existing files unreadable.
constexpr std::array<std::string_view, 4> kQuarterNames = {"New Moon", "First Quarter", "Full Moon",
                                                           "Last Quarter"};
constexpr std::array<std::string_view, 4> kPhaseNames = {"Waxing Crescent", "Waxing Gibbous",
                                                         "Waning Gibbous", "Waning Crescent"};

bool ClockOffset(std::string_view text, double& hours) { return ReadClockOffset(text, hours); }

// "HH:MM" of a day; a clock change may come at 24:00.
bool MinuteOfDay(std::string_view text, int limit, int& minute) {
  int hour = 0;
  int mm = 0;
  if (text.size() != 5 || text[2] != ':' || !ParseInteger(text.substr(0, 2), hour) ||
      !ParseInteger(text.substr(3), mm) || hour < 0 || mm < 0 || mm > 59)
    return false;
  // The hour has no upper check of its own; the limit bounds it. "24:00" gives 1440, which passes
  // the limit of 1440 for clock changes and fails the 1439 for events. minute is set even when the
  // result is false.
  minute = hour * 60 + mm;
  return minute <= limit;
}

// Month 0 is the whole year. Header checks this before it calls PeriodDayCount, which hands any
// month but 0 straight to DaysInMonth.
bool PeriodValid(int month, int year) {
  return month >= 0 && month <= 12 && year >= kFirstYear && year <= kLastYear;
}

// Parses the file line by line, with messages that name the line.
class PositionsReader {
 public:
  // The lines are views into bytes, so the bytes must outlive the reader. What goes into out as
  // text is copied to strings first.
  PositionsReader(std::string_view bytes, PositionsFileContents& out)
      : lines_(SplitLines(bytes)), out_(out) {}

  // Success is an error left empty. After a failure the positions still hold whatever was read
  // before the bad line, so a caller must look at the error first.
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
    std::size_t riseSetDays = 0;  // the days up to the last one with its rising and setting
    if (lines_.size() < 2 || !ReadNatalPointsLine(SplitFields(lines_[1]), p.natalPoints))
      return (void)Fail(1, "the natal points expected.");
    std::size_t line = 2;
    for (; line < lines_.size(); ++line) {
      const std::vector<std::string_view> fields = SplitFields(lines_[line]);
      // The person's spans and passages follow the days.
      const bool daysDone = !p.eclipses.empty() || !p.voids.empty() || !p.passages.empty();
      // Once an eclipse, span or passage has been read, D, E, C and R lines fall through to the
      // last branch and are refused.
      if (fields[0] == "D" && !daysDone) {
        if (static_cast<int>(p.days.size()) == count) return (void)Fail(line, "a day too many.");
        // riseSetDays trails the number of days by one between a D line and its R line. After the
        // third D line it is 2 against 3 until the R line brings it to 3, and only then may a
        // fourth day begin. Events and clock changes may stand on either side of the R line.
        if (riseSetDays != p.days.size())
          return (void)Fail(line, "the day above lacks its rising and setting line.");
        // The date a day must have follows from how many days came before it. In a planner for
        // July 2027 the third D line must be 2027-07-03, so a gap, a repeat or a swapped pair
        // fails at its own line.
        if (!Day(line, fields, AddDays(first, static_cast<int>(p.days.size())))) return;
      } else if (fields[0] == "E" && !daysDone) {
        if (p.days.empty()) return (void)Fail(line, "an event before the first day.");
        if (!Event(line, fields, p.days.back())) return;
        ++eventCount;
      } else if (fields[0] == "C" && !daysDone) {
        if (p.days.empty()) return (void)Fail(line, "a clock change before the first day.");
        if (!Change(line, fields, p.days.back())) return;
        ++changeCount;
      } else if (fields[0] == "R" && !daysDone) {
        // Equal counts mean the last day already has its R line, so a second one is refused.
        if (p.days.empty() || riseSetDays == p.days.size())
          return (void)Fail(line, "a rising and setting line without its day.");
        if (!ReadRiseSetLine(fields, p.days.back()))
          return (void)Fail(line, "not a rising and setting of the day above.");
        riseSetDays = p.days.size();
      } else if (fields[0] == "X" && p.voids.empty() && p.passages.empty()) {
        // The sections after the days have a fixed order: eclipses, spans, passages. Each branch
        // asks that the later lists are still empty, so an X line after a V or P line is refused.
        Eclipse eclipse;
        if (!ReadEclipseLine(fields, eclipse)) return (void)Fail(line, "not an eclipse.");
        p.eclipses.push_back(eclipse);
      } else if (fields[0] == "V" && p.passages.empty()) {
        VoidOfCourse span;
        if (!ReadVoidLine(fields, span)) return (void)Fail(line, "not a void-of-course span.");
        p.voids.push_back(span);
      } else if (fields[0] == "P") {
        TransitPassage passage;
        if (!ReadPassageLine(fields, passage)) return (void)Fail(line, "not a passage within orb.");
        p.passages.push_back(std::move(passage));
      } else if (fields[0] == "END") {
        // line stays at the end line for the checks below. Without an end line the loop runs out
        // and line equals lines_.size(), which is how a file cut short is noticed.
        break;
      } else {
        return (void)Fail(line,
                          "a day, event, clock change, rising and setting, eclipse, span, "
                          "passage or end line expected.");
      }
    }
    if (line >= lines_.size()) {
      out_.error = "The positions file is incomplete: its end line is missing.";
      return;
    }
    if (riseSetDays != p.days.size())
      return (void)Fail(line, "the last day lacks its rising and setting line.");
    // Only too few days can get here, as the loop has already refused a day too many.
    if (static_cast<int>(p.days.size()) != count)
      return (void)Fail(line, "the file holds " + std::to_string(p.days.size()) + " days, " +
                                  std::to_string(count) + " expected.");
    const std::vector<std::string_view> end = SplitFields(lines_[line]);
    int days = 0;
    int events = 0;
    int changes = 0;
    int voids = 0;
    int passages = 0;
    int eclipses = 0;
    // The size test comes first because the rest index up to end[6]. The eclipse count is last,
    // although the X lines stand before the spans and passages. A negative number becomes a huge
    // std::size_t in the casts and so matches no count.
    if (end.size() != 7 || !ParseInteger(end[1], days) || !ParseInteger(end[2], events) ||
        !ParseInteger(end[3], changes) || !ParseInteger(end[4], voids) ||
        !ParseInteger(end[5], passages) || !ParseInteger(end[6], eclipses) || days != count ||
        static_cast<std::size_t>(events) != eventCount ||
        static_cast<std::size_t>(changes) != changeCount ||
        static_cast<std::size_t>(voids) != p.voids.size() ||
        static_cast<std::size_t>(passages) != p.passages.size() ||
        static_cast<std::size_t>(eclipses) != p.eclipses.size())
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
    // Only the mark and the version are read before the full field count is tested, so a file of
    // another format gets the message about its format even when its heading has a different
    // length.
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
    // An empty zone is accepted only together with FIXED; the last check below refuses it with
    // ZONE.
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
    // An empty abbreviation passes, since there is no character to refuse.
    if (text.size() > 8) return false;
    for (const char c : text)
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '+' || c == '-'))
        return false;
    return true;
  }

  // Compares with the printed form instead of parsing, so "2027-7-3" does not pass for 2027-07-03.
  bool Date(std::string_view text, const CivilDate& expected) { return text == DateText(expected); }

  bool Day(std::size_t line, const std::vector<std::string_view>& f, const CivilDate& date) {
    // The bodies, then the node, then the clock.
    const std::size_t fields = 4 + 2 * kBodyCount + 2 + 2;
    // With ten bodies this is 4 + 20 + 2 + 2 = 28. The bodies fill f[4] to f[23], the node f[24]
    // and f[25], the clock f[26] and f[27]. Those last four indexes are written out below, so a
    // change to kBodyCount must move them too.
    if (f.size() != fields)
      return Fail(line, "a day line has " + std::to_string(fields) + " fields.");
    if (!Date(f[1], date)) return Fail(line, "the day " + DateText(date) + " expected.");
    DayPositions day;
    day.date = date;
    if (!ParseNumber(f[2], day.moonPhaseAngle) || day.moonPhaseAngle < 0 ||
        day.moonPhaseAngle >= 360)
      return Fail(line, "not a valid phase angle.");
    day.moonPhaseName = std::string(f[3]);
    // A day carries a quarter's name when the quarter falls on it, and otherwise the name of the
    // stretch between two quarters, so both tables are searched.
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
      // The sign and the direction are not in the file. They are derived from the stored longitude
      // and speed, just as ComputePeriodDays derives them from the rounded values, so both ways
      // give the same day.
      body.sign = SignOfLongitude(body.longitude);
      body.retrograde = body.speed < 0;
    }
    BodyDay& node = day.node;
    if (!ParseNumber(f[24], node.longitude) || node.longitude < 0 || node.longitude >= 360 ||
        !ParseNumber(f[25], node.speed))
      return Fail(line, "not a valid position of the node.");
    node.sign = SignOfLongitude(node.longitude);
    node.retrograde = node.speed < 0;
    day.utcOffset = out_.positions.useUtcOffset;
    if (!ClockOffset(f[26], day.utcOffset) || !Abbreviation(f[27]))
      return Fail(line, "not a valid clock at noon.");
    day.zoneAbbreviation = std::string(f[27]);
    out_.positions.days.push_back(std::move(day));
    return true;
  }

  bool Change(std::size_t line, const std::vector<std::string_view>& f, DayPositions& day) {
    if (f.size() != 9) return Fail(line, "a clock change line has 9 fields.");
    if (!Date(f[1], day.date)) return Fail(line, "a clock change of another day than its day.");
    ClockChange c;
    // Reads one flag: "D" sets true and "S" false; any other text makes the whole line invalid.
    const auto summer = [](std::string_view flag, bool& value) {
      value = flag == "D";
      return flag == "D" || flag == "S";
    };
    if (!MinuteOfDay(f[2], 1440, c.minuteOfDay) || !ClockOffset(f[3], c.offsetBefore) ||
        !Abbreviation(f[4]) || !summer(f[5], c.summerBefore) || !ClockOffset(f[6], c.offsetAfter) ||
        !Abbreviation(f[7]) || !summer(f[8], c.summerAfter))
      return Fail(line, "not a valid clock change.");
    c.abbreviationBefore = std::string(f[4]);
    c.abbreviationAfter = std::string(f[7]);
    day.clockChanges.push_back(std::move(c));
    return true;
  }

  bool Event(std::size_t line, const std::vector<std::string_view>& f, DayPositions& day) {
    // Seven fields, eight for an aspect: no field is read before the count.
    if (f.size() != 7 && f.size() != 8) return Fail(line, "an event line has 7 or 8 fields.");
    if (!Date(f[1], day.date)) return Fail(line, "an event of another day than the line above.");
    SkyEvent event;
    if (!MinuteOfDay(f[2], 1439, event.minuteOfDay)) return Fail(line, "not a valid time.");
    // The clock's offset comes last on every event line.
    if (!ClockOffset(f.back(), event.utcOffset)) return Fail(line, "not a valid UTC offset.");
    // The copy drops the offset, which has been read already: of
    // E,<date>,<time>,ASPECT,Moon,Trine,Jupiter,<offset> it keeps the first seven fields. These
    // two kinds return here because the checks below fit only the other three.
    if (f[3] == "TRANSIT" || f[3] == "ASPECT") {
      if (!ReadAspectEvent(Fields(f.begin(), f.end() - 1), event))
        return Fail(line, "not an aspect of two bodies or points.");
      day.events.push_back(event);
      return true;
    }
    // A quarter also gives the Moon's longitude.
    const std::size_t fields = f[3] == "PHASE" ? 8 : 7;
    // The count must be exact because f[6] changes its meaning: the Moon's longitude for a
    // quarter, the offset for an ingress or a station.
    if (f.size() != fields)
      return Fail(line, "this event line has " + std::to_string(fields) + " fields.");
    event.body = f[4] == kNodeName ? kTrueNode : BodyFromName(f[4]);
    if (event.body < 0) return Fail(line, "not a body.");
    // The station check below only refuses numbers under kMercury, which the node's higher number
    // would pass, so the node has to be stopped here.
    if (event.body == kTrueNode && f[3] != "INGRESS")
      return Fail(line, "the node only changes sign.");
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
      if (!ParseNumber(f[6], event.longitude) || event.longitude < 0 || event.longitude >= 360)
        return Fail(line, "not a longitude of the Moon.");
    } else if (f[3] == "STATION") {
      event.kind = EventKind::kStation;
      if (event.body < kMercury || (f[5] != "Retrograde" && f[5] != "Direct"))
        return Fail(line, "not a station.");
      event.retrograde = f[5] == "Retrograde";
    } else {
      return Fail(line, "not a kind of event.");
    }
    // Events keep the file's order and their times are not compared. On the day the clocks go
    // back, an event at 02:10 can rightly follow one at 02:50.
    day.events.push_back(event);
    return true;
  }

  std::vector<std::string_view> lines_;
  PositionsFileContents& out_;
};

}  // namespace

std::string_view BodyOrNodeName(int body) { return body == kTrueNode ? kNodeName : BodyName(body); }

std::string_view QuarterName(int quarter) {
  return quarter >= 0 && quarter < 4 ? kQuarterNames[static_cast<std::size_t>(quarter)] : "?";
}

// Each name covers a quarter turn: 200 degrees gives 200 / 90 = 2.2, sector 2, "Waning Gibbous".
// The clamp keeps the index inside the table.
std::string_view PhaseNameOfAngle(double elongation) {
  const int sector = static_cast<int>(NormalizeDegrees(elongation) / 90.0);
  return kPhaseNames[static_cast<std::size_t>(std::clamp(sector, 0, 3))];
}

// Month 0 of 2028 gives 366 and month 2 of 2028 gives 29. The reader holds both the heading's
// count and the D lines to this number.
int PeriodDayCount(int plannerMonth, int plannerYear) {
  if (plannerMonth == 0) return IsLeapYear(plannerYear) ? 366 : 365;
  return DaysInMonth(plannerYear, plannerMonth);
}

// Text that is no zone name becomes empty, because the reader refuses a heading with such a zone
// but takes an empty one with FIXED.
std::string PositionsZoneName(const NatalDetails& details) {
  return IsZoneName(details.useZone) ? details.useZone : std::string();
}

std::string PositionsFileName(std::string_view baseName) { return std::string(baseName) + ".POS"; }

std::string WritePositionsFile(const PlannerPositions& p) {
  std::string out;
  // The views may point at temporary strings built in the call. Those live only until the call
  // ends, so each field is copied into out at once.
  const auto line = [&](std::initializer_list<std::string_view> fields) {
    bool first = true;
    for (std::string_view field : fields) {
      if (!first) out += ',';
      out += field;
      first = false;
    }
    out += "\r\n";
  };
  // The day count is the number of days held, not the length of the period. Positions that have
  // only their heading filled in give a file the reader refuses.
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
    dayLine += "," + FormatFixed(day.node.longitude, 6) + "," + FormatSigned(day.node.speed, 6);
    out += dayLine + "," + FormatUtcOffset(day.utcOffset) + "," + day.zoneAbbreviation + "\r\n";
    // Written for every day without a condition, since the reader takes no day without its R line.
    out += RiseSetLine(day) + "\r\n";
    for (const ClockChange& c : day.clockChanges) {
      line({"C", date, ClockText(c.minuteOfDay), FormatUtcOffset(c.offsetBefore),
            c.abbreviationBefore, c.summerBefore ? "D" : "S", FormatUtcOffset(c.offsetAfter),
            c.abbreviationAfter, c.summerAfter ? "D" : "S"});
      ++changes;
    }
    for (const SkyEvent& e : day.events) {
      const std::string time = ClockText(e.minuteOfDay);
      const std::string offset = FormatUtcOffset(e.utcOffset);
      switch (e.kind) {
        case EventKind::kIngress:
          line({"E", date, time, "INGRESS", BodyOrNodeName(e.body), SignName(e.sign), offset});
          break;
        case EventKind::kPhase:
          line({"E", date, time, "PHASE", BodyName(e.body), QuarterName(e.quarter),
                FormatFixed(e.longitude, 6), offset});
          break;
        case EventKind::kStation:
          line({"E", date, time, "STATION", BodyName(e.body),
                e.retrograde ? "Retrograde" : "Direct", offset});
          break;
        case EventKind::kTransit:
        // AspectEventFields returns several fields in one string with the commas already in it,
        // such as TRANSIT,Saturn,Square,Sun, so this one item becomes four fields of the line.
        case EventKind::kAspect: line({"E", date, time, AspectEventFields(e), offset}); break;
      }
      // Counts all five kinds, as the reader does for every E line; a kind left out here would
      // make the end line disagree.
      ++events;
    }
  }
  // Eclipses, spans and passages must be written in this order, or the reader stops at the first
  // line out of place.
  for (const Eclipse& eclipse : p.eclipses) out += EclipseLine(eclipse) + "\r\n";
  for (const VoidOfCourse& span : p.voids) out += VoidLine(span) + "\r\n";
  for (const TransitPassage& passage : p.passages) out += PassageLine(passage) + "\r\n";
  line({"END", std::to_string(p.days.size()), std::to_string(events), std::to_string(changes),
        std::to_string(p.voids.size()), std::to_string(p.passages.size()),
        std::to_string(p.eclipses.size())});
  return out;
}

PositionsFileContents ReadPositionsFile(std::string_view bytes) {
  PositionsFileContents contents;
  PositionsReader(bytes, contents).Read();
  return contents;
}

}  // namespace orbidex::astro
