// The planner's iCalendar file read back by libical's parser and by Python's
// icalendar package: the positions file's events at their instants, the
// void of course as spans, identities that last, and the hour the clocks
// show twice.
#include <gtest/gtest.h>
#include <libical/ical.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "astro/local_clock.h"
#include "astro/natal_chart.h"
#include "astro/personal_events.h"
#include "astro/planner_positions.h"
#include "astro/positions_file.h"
#include "astro/zone_database.h"
#include "calendar_file/calendar_events.h"
#include "calendar_file/ical_writer.h"

namespace orbidex::calendar {
namespace {

namespace fs = std::filesystem;

// Handed to each WriteCalendarFile call in these tests as a constant, so the output doesn't depend
// on the day they run. TheFileIsWellFormed looks for the same instant spelled out as
// DTSTAMP:20270101T000000Z, so the two have to change together.
constexpr std::int64_t kStamp = 1798761600;  // 2027-01-01 00:00 UTC

// The birth is in Vienna and the planner is used in Melbourne, so the offset of birth (+1) and
// that of use (+11) differ. A month of 1 to 12 gives that month of 2027; the tests pass 0 for the
// whole year. The dates, eclipses and holidays expected further down hold for 2027 alone.
astro::NatalDetails Melbourne(int month) {
  astro::NatalDetails d;
  d.name = "Pat Smith";
  d.baseName = "MELB";
  d.birthYear = 1980, d.birthMonth = 6, d.birthDay = 2;
  d.birthHour = 14, d.birthMinute = 5, d.birthUtcOffset = 1.0;
  d.birthPlace = "Vienna";
  d.birthLatitude = 48.2082, d.birthLongitude = 16.3738;
  d.usePlace = "Melbourne";
  d.useLatitude = -37.814, d.useLongitude = 144.96332, d.useUtcOffset = 11.0;
  d.useZone = "Australia/Melbourne";
  d.plannerSize = 'B', d.plannerMonth = month, d.plannerYear = 2027;
  return d;
}

// Runs the steps in the order they need: the clock first, then the natal chart and the positions,
// and last the personal events, which take the chart and are added to the positions already
// computed. The checks are EXPECT, because ASSERT can't be used in a function that returns a
// value; after a failure the later steps still run.
astro::PlannerPositions Compute(const astro::NatalDetails& d) {
  const astro::ZoneDatabase zones((fs::path(ORBIDEX_TEST_ZONES) / "slim").string());
  std::string error;
  const astro::LocalClock clock = astro::ClockOfPlace(d.useZone, d.useUtcOffset, zones, error);
  // Without this check a clock at a fixed +11:00 could pass unnoticed, and April's change of the
  // clocks would go untested.
  EXPECT_TRUE(clock.followsZone()) << error;
  astro::NatalChart chart;
  astro::PlannerPositions positions;
  EXPECT_TRUE(astro::ComputeNatalChart(d, chart, error)) << error;
  EXPECT_TRUE(astro::ComputePlannerPositions(d, clock, positions, error)) << error;
  EXPECT_TRUE(astro::AddPersonalEvents(chart, clock, positions, error)) << error;
  positions.baseName = d.baseName;
  return positions;
}

// One VEVENT reduced to plain values, so that events can be compared after the libical tree they
// came from has been freed.
struct ReadEvent {
  std::string uid;
  std::string summary;
  std::string category;
  bool allDay = false;
  std::int64_t start = 0;  // UTC seconds; all-day: the first day at 00:00 UTC
  std::int64_t end = 0;    // as start when the event has no end
};

// Turns a DTSTART or DTEND into UTC seconds in one of three ways: a date counts as midnight UTC, a
// time without TZID must be marked as UTC, and a time with TZID is converted by the zone of that
// name. The property is passed beside the time because TZID is a parameter of the property.
std::int64_t Seconds(icaltimetype t, icalcomponent* calendar, icalproperty* p) {
  if (t.is_date) return icaltime_as_timet(t);
  icalparameter* tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
  if (tzid == nullptr) {
    EXPECT_TRUE(icaltime_is_utc(t)) << "a floating time";
    return icaltime_as_timet_with_zone(t, icaltimezone_get_utc_timezone());
  }
  // The zone named is the one the clock time is read on.
  icaltimezone* zone = icalcomponent_get_timezone(calendar, icalparameter_get_tzid(tzid));
  // The lookup goes through the VTIMEZONE components of this calendar, so a TZID used without its
  // definition in the same file gives null and fails here.
  EXPECT_NE(zone, nullptr) << icalparameter_get_tzid(tzid);
  return icaltime_as_timet_with_zone(t, zone);
}

// The file as libical's parser reads it, in the file's order.
std::vector<ReadEvent> ReadWithLibical(const std::string& bytes) {
  std::vector<ReadEvent> out;
  icalcomponent* calendar = icalparser_parse_string(bytes.c_str());
  EXPECT_NE(calendar, nullptr);
  // EXPECT doesn't stop the function, so a failed parse has to leave here before the null calendar
  // is used.
  if (calendar == nullptr) return out;
  for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
       e != nullptr; e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
    ReadEvent r;
    r.uid = icalcomponent_get_uid(e);
    r.summary = icalcomponent_get_summary(e);
    icalproperty* cat = icalcomponent_get_first_property(e, ICAL_CATEGORIES_PROPERTY);
    r.category = cat ? icalproperty_get_categories(cat) : "";
    icalproperty* start = icalcomponent_get_first_property(e, ICAL_DTSTART_PROPERTY);
    icalproperty* end = icalcomponent_get_first_property(e, ICAL_DTEND_PROPERTY);
    // Whether an event is all-day is read from its start alone: a DTSTART holding a date without a
    // time makes it one.
    r.allDay = icalproperty_get_dtstart(start).is_date;
    r.start = Seconds(icalproperty_get_dtstart(start), calendar, start);
    // Without a DTEND the end equals the start, which is how the tests recognise an event that is
    // a single moment.
    r.end = end ? Seconds(icalproperty_get_dtend(end), calendar, end) : r.start;
    out.push_back(r);
  }
  // The parser found nothing it could not read.
  EXPECT_EQ(icalcomponent_count_errors(calendar), 0);
  // Frees the components and the strings inside them; the events in out hold their own copies in
  // std::string and outlive it.
  icalcomponent_free(calendar);
  return out;
}

// The same through Python's icalendar package: "uid start end offset" per
// event, the offset being the one the reader gives the start, in seconds.
std::vector<std::string> ReadWithPython(const std::string& bytes) {
  // The process number in the name keeps test processes running at the same time out of each
  // other's files.
  const fs::path dir = fs::temp_directory_path() / ("orbidex-ics-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
  // closed before Python opens it. The same holds for the script below. Binary mode keeps the CR
  // LF line ends as written.
  std::ofstream(dir / "file.ics", std::ios::binary) << bytes;
  // An event with a time prints two numbers and the offset; an all-day event prints two ISO dates
  // and a dash, so a caller must not read those fields as numbers. A missing DTEND repeats the
  // start, as ReadWithLibical does.
  std::ofstream(dir / "read.py") << R"(import sys, datetime, icalendar
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
for e in cal.walk('VEVENT'):
    s = e.decoded('DTSTART')
    n = e.decoded('DTEND') if 'DTEND' in e else s
    if isinstance(s, datetime.datetime):
        print(e['UID'], int(s.timestamp()), int(n.timestamp()), int(s.utcoffset().total_seconds()))
    else:
        print(e['UID'], s.isoformat(), n.isoformat(), '-')
)";
  // Error output is joined to the normal output, so a Python traceback ends up in lines and its
  // last line can be shown when the exit status is checked.
  const std::string command = "/usr/bin/python3 " + (dir / "read.py").string() + " " +
                              (dir / "file.ics").string() + " 2>&1";
  std::vector<std::string> lines;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, p)) {
      std::string text(line);
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      lines.push_back(text);
    }
    // A non-zero status means the script or the interpreter failed, for instance because the
    // icalendar package isn't installed.
    EXPECT_EQ(::pclose(p), 0) << (lines.empty() ? "" : lines.back());
  }
  fs::remove_all(dir);
  return lines;
}

// Empty fields between commas are kept, so the indexes the tests use stay in place, but an empty
// field after a last comma is dropped: "a,,b," gives "a", "" and "b".
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream in(line);
  for (std::string f; std::getline(in, f, ',');) out.push_back(f);
  return out;
}

// The positions file's lines of one kind, split into fields.
std::vector<std::vector<std::string>> LinesOf(const astro::PlannerPositions& p, char kind) {
  // Takes the lines from the written positions file, not from the structures, so the calendar is
  // compared with what that file says. Field 0 of each result is the kind letter; the data begin
  // at field 1.
  std::vector<std::vector<std::string>> out;
  std::stringstream file(astro::WritePositionsFile(p));
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 1 && line[0] == kind && line[1] == ',') out.push_back(Fields(line));
  }
  return out;
}

// "2027-04-04", "02:33", "+10:00" as UTC seconds.
std::int64_t InstantOf(const std::string& date, const std::string& time,
                       const std::string& offset) {
  // For the example above: 02:33 is 9180 seconds into the day, less 36000 for +10:00 gives 26820
  // seconds before midnight, which is 16:33 UTC on 3 April.
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, oh = 0, om = 0;
  EXPECT_EQ(std::sscanf(date.c_str(), "%d-%d-%d", &y, &mo, &d), 3) << date;
  EXPECT_EQ(std::sscanf(time.c_str(), "%d:%d", &h, &mi), 2) << time;
  EXPECT_EQ(std::sscanf(offset.c_str() + 1, "%d:%d", &oh, &om), 2) << offset;
  // The sign is read apart from the digits, since an offset such as "-00:30" would lose it if the
  // hours were parsed as a signed number. It applies to hours and minutes alike.
  const int sign = offset[0] == '-' ? -1 : 1;
  return static_cast<std::int64_t>(astro::DayNumber({y, mo, d})) * 86400 + h * 3600 + mi * 60 -
         sign * (oh * 3600 + om * 60);
}

std::vector<ReadEvent> OfCategory(const std::vector<ReadEvent>& all, const std::string& category) {
  std::vector<ReadEvent> out;
  std::copy_if(all.begin(), all.end(), std::back_inserter(out),
               [&](const ReadEvent& e) { return e.category == category; });
  return out;
}

// The positions and the calendar text for April are computed once and shared by the tests of this
// fixture, which must therefore leave both unchanged.
class MelbourneApril : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    positions_ = new astro::PlannerPositions(Compute(Melbourne(4)));
    // The second name has a letter outside ASCII, to show that it comes back from the file intact.
    const std::vector<CalendarHoliday> holidays = {{{2027, 4, 25}, "Anzac Day", ""},
                                                   {{2027, 4, 26}, "F\u00EAte de Pat", "Melbourne"}};
    bytes_ = new std::string(
        WriteCalendarFile(*positions_, PlannerCalendarEvents(*positions_, holidays), kStamp));
  }
  static void TearDownTestSuite() {
    delete positions_;
    delete bytes_;
  }
  static astro::PlannerPositions* positions_;
  static std::string* bytes_;
};
astro::PlannerPositions* MelbourneApril::positions_ = nullptr;
std::string* MelbourneApril::bytes_ = nullptr;

TEST_F(MelbourneApril, HoldsTheEventLinesOfThePositionsFileAtTheirInstants) {
  // A multiset, because several events can fall in the same minute; a plain set would hide one
  // that was lost or written twice.
  std::multiset<std::int64_t> expected;
  // The offset is taken as the last field of the line, whatever number of fields stands between it
  // and the time.
  for (const auto& f : LinesOf(*positions_, 'E')) expected.insert(InstantOf(f[1], f[2], f.back()));
  ASSERT_GT(expected.size(), 100u);

  const std::vector<ReadEvent> read = ReadWithLibical(*bytes_);
  std::multiset<std::int64_t> moments;
  for (const ReadEvent& e : read) {
    // Voids, passages and eclipses have line kinds of their own, V, P and X, and the holidays come
    // from the fixture, so none of them has an E line to match.
    if (e.category == "Void of course" || e.category == "Within orb" || e.category == "Holiday" ||
        e.category == "Eclipse")
      continue;
    EXPECT_FALSE(e.allDay) << e.uid;
    EXPECT_EQ(e.end, e.start) << e.uid;
    moments.insert(e.start);
  }
  EXPECT_EQ(moments, expected);

  // Words for each kind, as the pages name them.
  const auto has = [&](const std::string& category, const std::string& words) {
    for (const ReadEvent& e : OfCategory(read, category))
      if (e.summary.find(words) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("Moon phase", "Full Moon in "));
  EXPECT_TRUE(has("Ingress", "Moon enters "));
  EXPECT_TRUE(has("Transit", " natal "));
  EXPECT_TRUE(has("Aspect", "Moon "));
}

TEST_F(MelbourneApril, VoidOfCourseSpansWhereTheVoidLinesSay) {
  // Vectors, so the order of the spans is compared too. Start and end are each converted with
  // their own offset, as a void may run across the change of the clocks.
  std::vector<std::pair<std::int64_t, std::int64_t>> expected;
  for (const auto& f : LinesOf(*positions_, 'V'))
    expected.push_back({InstantOf(f[1], f[2], f[3]), InstantOf(f[4], f[5], f[6])});
  ASSERT_GE(expected.size(), 10u);
  std::vector<std::pair<std::int64_t, std::int64_t>> spans;
  for (const ReadEvent& e : OfCategory(ReadWithLibical(*bytes_), "Void of course")) {
    EXPECT_EQ(e.summary, "Moon void of course");
    spans.push_back({e.start, e.end});
  }
  EXPECT_EQ(spans, expected);
}

// The year's five eclipses at their greatest, the one seen from Melbourne
// (none of 2027's solar eclipses is) with the Moon up or not.
TEST(CalendarEclipses, EachEclipseOfTheYearOnce) {
  const astro::PlannerPositions year = Compute(Melbourne(0));
  std::vector<std::int64_t> expected;
  // An X line has the date, time and offset of the greatest eclipse in fields 3 to 5.
  for (const auto& f : LinesOf(year, 'X')) expected.push_back(InstantOf(f[3], f[4], f[5]));
  ASSERT_EQ(expected.size(), 5u);
  std::vector<std::int64_t> read;
  std::vector<std::string> summaries;
  for (const ReadEvent& e :
       OfCategory(ReadWithLibical(WriteCalendarFile(year, PlannerCalendarEvents(year, {}), kStamp)),
                  "Eclipse")) {
    read.push_back(e.start);
    summaries.push_back(e.summary);
  }
  EXPECT_EQ(read, expected);
  ASSERT_EQ(summaries.size(), 5u);
  // With 0 as its position rfind can match at the very start or not at all, so the words after the
  // sign are left open.
  EXPECT_EQ(summaries[0].rfind("Annular solar eclipse in Aquarius", 0), 0u) << summaries[0];
  EXPECT_EQ(summaries[3].rfind("Total solar eclipse in Leo", 0), 0u) << summaries[3];
}

TEST_F(MelbourneApril, PassagesAndHolidaysAreWholeDays) {
  const std::vector<ReadEvent> read = ReadWithLibical(*bytes_);
  const std::vector<ReadEvent> passages = OfCategory(read, "Within orb");
  EXPECT_EQ(passages.size(), LinesOf(*positions_, 'P').size());
  for (const ReadEvent& e : passages) {
    EXPECT_TRUE(e.allDay) << e.uid;
    // DTEND of an all-day event is the day after its last, so even a passage of one day must end
    // later than it starts.
    EXPECT_GT(e.end, e.start) << e.uid;
  }
  const std::vector<ReadEvent> holidays = OfCategory(read, "Holiday");
  ASSERT_EQ(holidays.size(), 2u);
  EXPECT_EQ(holidays[1].summary, "F\u00EAte de Pat");
  EXPECT_EQ(holidays[1].start, astro::DayNumber({2027, 4, 26}) * std::int64_t{86400});
  EXPECT_EQ(holidays[1].end, holidays[1].start + 86400);
}

TEST_F(MelbourneApril, AnIndependentReaderReadsTheSameInstants) {
  const std::vector<ReadEvent> read = ReadWithLibical(*bytes_);
  const std::vector<std::string> lines = ReadWithPython(*bytes_);
  ASSERT_EQ(lines.size(), read.size()) << (lines.empty() ? "" : lines.front());
  // Both readers return the events in the file's order, so they can be compared index by index.
  // For all-day events just the UID is compared, since the script prints dates for them.
  for (std::size_t i = 0; i < read.size(); ++i) {
    std::istringstream words(lines[i]);
    std::string uid, start, end;
    words >> uid >> start >> end;
    EXPECT_EQ(uid, read[i].uid);
    if (read[i].allDay) continue;
    EXPECT_EQ(start, std::to_string(read[i].start)) << uid;
    EXPECT_EQ(end, std::to_string(read[i].end)) << uid;
  }
}

TEST_F(MelbourneApril, TheFileIsWellFormed) {
  const std::string& b = *bytes_;
  EXPECT_EQ(b.rfind("BEGIN:VCALENDAR\r\n", 0), 0u);
  EXPECT_NE(b.find("BEGIN:VTIMEZONE\r\nTZID:Australia/Melbourne\r\n"), std::string::npos);
  EXPECT_NE(b.find("DTSTAMP:20270101T000000Z\r\n"), std::string::npos);
  EXPECT_NE(b.find("DTSTART;TZID=Australia/Melbourne:2027"), std::string::npos);
  // Lines of at most 75 octets, each ended by CR LF.
  std::size_t from = 0;
  // Each round measures from the end of the last CR LF to the next, so the length leaves out the
  // line end itself, as iCalendar's limit of 75 octets does.
  for (std::size_t at = b.find("\r\n"); at != std::string::npos; at = b.find("\r\n", from)) {
    EXPECT_LE(at - from, 75u) << b.substr(from, at - from);
    // The search above stops at CR LF pairs, so a line feed without its carriage return would
    // still lie inside the piece.
    EXPECT_EQ(b.substr(from, at - from).find('\n'), std::string::npos);
    from = at + 2;
  }
  // Nothing may follow the last CR LF; an unfinished last line would leave from short of the size.
  EXPECT_EQ(from, b.size());
}

TEST(CalendarIdentities, TheSameEventsHaveTheSameIdentityInTheYearsFile) {
  // Calendar programs recognise an event by its UID. The year's set must hold no UID twice, and it
  // must contain each one of the April planner, so an identity can't depend on which planner the
  // event was written for.
  std::set<std::string> yearUids;
  for (const CalendarEvent& e : PlannerCalendarEvents(Compute(Melbourne(0)), {}))
    EXPECT_TRUE(yearUids.insert(e.uid).second) << "twice: " << e.uid;

  // A month of the same year, computed apart, and computed again.
  const std::vector<CalendarEvent> once = PlannerCalendarEvents(Compute(Melbourne(4)), {});
  const std::vector<CalendarEvent> again = PlannerCalendarEvents(Compute(Melbourne(4)), {});
  ASSERT_EQ(once.size(), again.size());
  for (std::size_t i = 0; i < once.size(); ++i) EXPECT_EQ(once[i].uid, again[i].uid);
  for (const CalendarEvent& e : once) EXPECT_TRUE(yearUids.count(e.uid)) << e.uid;
}

// A day the clocks go back at 03:00 from +11:00 to +10:00, with events in
// both showings of the hour from 02:00 to 03:00.
astro::PlannerPositions ClocksGoBack() {
  // Built by hand, without the ephemeris or the zone database, so that events fall at chosen
  // minutes on both sides of the change.
  astro::PlannerPositions p;
  p.baseName = "BACK";
  p.plannerMonth = 4, p.plannerYear = 2027;
  p.useZone = "Australia/Melbourne";
  p.followsZone = true;
  p.useUtcOffset = 11;
  for (int day = 3; day <= 5; ++day) {
    astro::DayPositions d;
    d.date = {2027, 4, day};
    d.utcOffset = day == 3 ? 11 : 10;
    d.zoneAbbreviation = day == 3 ? "AEDT" : "AEST";
    p.days.push_back(d);
  }
  astro::ClockChange back;
  // Counted on the clock before the change: at 03:00 by +11:00 the clocks show 02:00 again, by
  // +10:00.
  back.minuteOfDay = 3 * 60;
  back.offsetBefore = 11, back.offsetAfter = 10;
  back.abbreviationBefore = "AEDT", back.abbreviationAfter = "AEST";
  back.summerBefore = true;
  p.days[1].clockChanges = {back};
  // Each event carries its own offset, the one thing that tells the first 02:33 (minute 153) from
  // the second in time. The signs 1 to 6 differ, so the events can be told apart.
  const auto event = [](int minute, double offset, int sign) {
    astro::SkyEvent e;
    e.minuteOfDay = minute, e.utcOffset = offset;
    e.kind = astro::EventKind::kIngress, e.body = astro::kMoon, e.sign = sign;
    return e;
  };
  // In order of time: 01:50 +11, 02:33 +11, 02:59 +11, 02:10 +10, 02:33 +10, 03:10 +10.
  p.days[1].events = {event(110, 11, 1), event(153, 11, 2), event(179, 11, 3),
                      event(130, 10, 4), event(153, 10, 5), event(190, 10, 6)};
  return p;
}

// The minutes of the day run 110, 153, 179, 130, 153, 190, so sorting by them would mix the two
// hours. In UTC the order is plain: 02:33 at +11:00 is 15:33 on the 3rd, and 02:33 at +10:00 is
// 16:33.
TEST(CalendarRepeatedHour, TimesKeepTheirOrderAndTheirOffsets) {
  const astro::PlannerPositions p = ClocksGoBack();
  const std::string bytes = WriteCalendarFile(p, PlannerCalendarEvents(p, {}), kStamp);
  const std::int64_t day = astro::DayNumber({2027, 4, 4}) * std::int64_t{86400};
  const std::int64_t h = 3600;
  const std::vector<std::int64_t> expected = {
      day + 110 * 60 - 11 * h, day + 153 * 60 - 11 * h, day + 179 * 60 - 11 * h,
      day + 130 * 60 - 10 * h, day + 153 * 60 - 10 * h, day + 190 * 60 - 10 * h};
  const std::vector<ReadEvent> read = ReadWithLibical(bytes);
  ASSERT_EQ(read.size(), expected.size());
  for (std::size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i].start, expected[i]) << i;

  const std::vector<std::string> python = ReadWithPython(bytes);
  ASSERT_EQ(python.size(), expected.size());
  // Hours east of UTC. Names of the Etc zones have the sign reversed, so Etc/GMT-11 in the lines
  // below is the clock of +11:00.
  const int offsets[] = {11, 11, 11, 10, 10, 10};
  for (std::size_t i = 0; i < python.size(); ++i) {
    std::istringstream words(python[i]);
    std::string uid;
    std::int64_t start = 0, end = 0, offset = 0;
    words >> uid >> start >> end >> offset;
    EXPECT_EQ(start, expected[i]) << python[i];
    EXPECT_EQ(offset, offsets[i] * h) << python[i];
  }
  // Outside the repeated hour the zone's own clock; inside it a clock of
  // a fixed offset, which names one instant.
  for (const char* line : {"DTSTART;TZID=Australia/Melbourne:20270404T015000\r\n",
                           "DTSTART;TZID=Etc/GMT-11:20270404T023300\r\n",
                           "DTSTART;TZID=Etc/GMT-10:20270404T023300\r\n",
                           "DTSTART;TZID=Australia/Melbourne:20270404T031000\r\n"})
    EXPECT_NE(bytes.find(line), std::string::npos) << line;
}

// The events keep their own offsets when the zone is switched off, so the two showings of 02:33
// still come out as different instants, now written in UTC with no zone named.
TEST(CalendarWithoutZone, TimesAreInUtc) {
  astro::PlannerPositions p = ClocksGoBack();
  p.followsZone = false;
  for (astro::DayPositions& d : p.days) d.clockChanges.clear();
  const std::string bytes = WriteCalendarFile(p, PlannerCalendarEvents(p, {}), kStamp);
  EXPECT_EQ(bytes.find("VTIMEZONE"), std::string::npos);
  EXPECT_EQ(bytes.find("TZID"), std::string::npos);
  // 01:50 at +11:00 on the 4th.
  EXPECT_NE(bytes.find("DTSTART:20270403T145000Z\r\n"), std::string::npos);
  // Reading the file back also runs the check in Seconds that a time without TZID is marked as
  // UTC.
  EXPECT_EQ(ReadWithLibical(bytes).size(), 6u);
}

}  // namespace
}  // namespace orbidex::calendar
