#include "calendar_file/ical_writer.h"

#include <libical/ical.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace orbidex::calendar {

namespace {

using astro::CivilDate;

struct ComponentDeleter {
  void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

struct ZoneDeleter {
  void operator()(icaltimezone* z) const { icaltimezone_free(z, 1); }
};
using Zone = std::unique_ptr<icaltimezone, ZoneDeleter>;

int OffsetSeconds(double hours) { return static_cast<int>(std::lround(hours * 3600.0)); }

// A time of seconds counted like UTC seconds since 1970, without a zone.
icaltimetype TimeOf(std::int64_t seconds) {
  const CivilDate date = UtcDateOf(seconds);
  const std::int64_t second = seconds - static_cast<std::int64_t>(astro::DayNumber(date)) * 86400;
  icaltimetype t = icaltime_null_time();
  t.year = date.year;
  t.month = date.month;
  t.day = date.day;
  t.hour = static_cast<int>(second / 3600);
  t.minute = static_cast<int>(second / 60 % 60);
  t.second = static_cast<int>(second % 60);
  return t;
}

icaltimetype DateOf(const CivilDate& date) {
  icaltimetype t = icaltime_null_date();
  t.year = date.year;
  t.month = date.month;
  t.day = date.day;
  return t;
}

icaltimetype UtcTimeOf(std::int64_t seconds) {
  icaltimetype t = TimeOf(seconds);
  t.zone = icaltimezone_get_utc_timezone();
  return t;
}

// The zone's clock over the period as a VTIMEZONE: one observance for the
// clock the period starts with and one for each change in it. A change to
// a later clock begins summer time, one to an earlier clock standard time,
// whatever the database calls them (its Dublin winter is "daylight").
Component ZoneComponent(const std::string& name, const std::vector<ClockSpan>& clocks) {
  Component vtz(icalcomponent_new_vtimezone());
  icalcomponent_add_property(vtz.get(), icalproperty_new_tzid(name.c_str()));
  for (std::size_t i = 0; i < clocks.size(); ++i) {
    const ClockSpan& c = clocks[i];
    bool summer = c.utcOffset > c.offsetBefore;
    if (i == 0) summer = clocks.size() > 1 && clocks[1].utcOffset < c.utcOffset;
    icalcomponent* part = summer ? icalcomponent_new_xdaylight() : icalcomponent_new_xstandard();
    // The onset on the clock it replaces; the first holds from long before.
    const std::int64_t onset = i == 0 ? 0 : c.from + c.offsetBefore;
    icalcomponent_add_property(part, icalproperty_new_dtstart(TimeOf(onset)));
    icalcomponent_add_property(part, icalproperty_new_tzoffsetfrom(c.offsetBefore));
    icalcomponent_add_property(part, icalproperty_new_tzoffsetto(c.utcOffset));
    if (!c.abbreviation.empty())
      icalcomponent_add_property(part, icalproperty_new_tzname(c.abbreviation.c_str()));
    icalcomponent_add_component(vtz.get(), part);
  }
  return vtz;
}

// A clock at a fixed offset, for the readings the zone's clock shows twice:
// named as the tz database names such clocks (UTC+10 is "Etc/GMT-10"), so
// that a program that knows zones by name alone reads them right too.
std::string FixedZoneName(int utcOffset) {
  const int hours = utcOffset / 3600;
  if (utcOffset % 3600 != 0 || hours < -12 || hours > 14) return "";
  if (hours == 0) return "Etc/GMT";
  return "Etc/GMT" + std::string(hours > 0 ? "-" : "+") + std::to_string(std::abs(hours));
}

Component FixedZoneComponent(const std::string& name, int utcOffset,
                             const std::string& abbreviation) {
  ClockSpan only;
  only.offsetBefore = only.utcOffset = utcOffset;
  only.abbreviation = abbreviation;
  return ZoneComponent(name, {only});
}

// Writes the moments of the events on the clock of the place of use.
class TimeWriter {
 public:
  TimeWriter(std::string zoneName, std::vector<ClockSpan> clocks)
      : name_(std::move(zoneName)), clocks_(std::move(clocks)) {
    if (clocks_.empty()) return;
    zones_.push_back(ZoneComponent(name_, clocks_));
    zone_.reset(icaltimezone_new());
    icaltimezone_set_component(zone_.get(), icalcomponent_new_clone(zones_.front().get()));
    for (std::size_t i = 1; i < clocks_.size(); ++i) {
      if (clocks_[i].utcOffset >= clocks_[i].offsetBefore) continue;
      AddFixed(clocks_[i].offsetBefore, clocks_[i - 1].abbreviation);
      AddFixed(clocks_[i].utcOffset, clocks_[i].abbreviation);
    }
  }

  // The VTIMEZONEs the times refer to, to go into the calendar.
  std::vector<Component>& zones() { return zones_; }

  // DTSTART or DTEND of a moment: on the zone's clock; a reading the clocks
  // show twice on a fixed clock of its offset; in UTC where neither names
  // this moment and no other, and for a planner without a zone.
  icalproperty* Moment(icalproperty* (*make)(icaltimetype), std::int64_t instant) const {
    if (!zone_) return make(UtcTimeOf(instant));
    const int offset = OffsetAt(instant);
    icaltimetype local = TimeOf(instant + offset);
    std::string tzid = name_;
    if (Repeated(instant + offset)) {
      tzid = FixedZoneName(offset);
      if (tzid.empty()) return make(UtcTimeOf(instant));
    } else if (icaltime_as_timet_with_zone(local, zone_.get()) != instant) {
      // libical reads the zone's description back to another instant.
      return make(UtcTimeOf(instant));
    }
    icalproperty* p = make(local);
    icalproperty_add_parameter(p, icalparameter_new_tzid(tzid.c_str()));
    return p;
  }

 private:
  void AddFixed(int utcOffset, const std::string& abbreviation) {
    const std::string name = FixedZoneName(utcOffset);
    if (name.empty()) return;
    for (const std::string& known : fixedNames_)
      if (known == name) return;
    fixedNames_.push_back(name);
    zones_.push_back(FixedZoneComponent(name, utcOffset, abbreviation));
  }

  int OffsetAt(std::int64_t instant) const {
    int offset = clocks_.front().utcOffset;
    for (std::size_t i = 1; i < clocks_.size(); ++i)
      if (instant >= clocks_[i].from) offset = clocks_[i].utcOffset;
    return offset;
  }

  // Clock readings from the new clock's start to the old clock's end come
  // twice when the clocks go back.
  bool Repeated(std::int64_t wall) const {
    for (std::size_t i = 1; i < clocks_.size(); ++i) {
      const ClockSpan& c = clocks_[i];
      if (c.utcOffset < c.offsetBefore && wall >= c.from + c.utcOffset &&
          wall < c.from + c.offsetBefore)
        return true;
    }
    return false;
  }

  std::string name_;
  std::vector<ClockSpan> clocks_;
  std::vector<Component> zones_;
  std::vector<std::string> fixedNames_;
  Zone zone_;
};

icalcomponent* EventComponent(const CalendarEvent& e, const TimeWriter& times,
                              std::int64_t stamp) {
  icalcomponent* ev = icalcomponent_new_vevent();
  icalcomponent_add_property(ev, icalproperty_new_uid(e.uid.c_str()));
  icalcomponent_add_property(ev, icalproperty_new_dtstamp(UtcTimeOf(stamp)));
  if (e.allDay) {
    icalcomponent_add_property(ev, icalproperty_new_dtstart(DateOf(e.firstDay)));
    icalcomponent_add_property(ev, icalproperty_new_dtend(DateOf(e.dayAfter)));
  } else {
    icalcomponent_add_property(ev, times.Moment(icalproperty_new_dtstart, e.start));
    if (e.end != e.start) icalcomponent_add_property(ev, times.Moment(icalproperty_new_dtend, e.end));
  }
  icalcomponent_add_property(ev, icalproperty_new_summary(e.summary.c_str()));
  if (!e.description.empty())
    icalcomponent_add_property(ev, icalproperty_new_description(e.description.c_str()));
  icalcomponent_add_property(ev, icalproperty_new_categories(std::string(CategoryName(e.category)).c_str()));
  // The sky's events take no time out of the person's day.
  icalcomponent_add_property(ev, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
  return ev;
}

}  // namespace

std::int64_t CalendarStamp() {
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    char* end = nullptr;
    const long long seconds = std::strtoll(epoch, &end, 10);
    if (end != epoch && *end == '\0' && seconds >= 0) return seconds;
  }
  return static_cast<std::int64_t>(std::time(nullptr));
}

std::string CalendarFileName(std::string_view baseName) { return std::string(baseName) + ".ICS"; }

std::vector<ClockSpan> ClocksOfPeriod(const astro::PlannerPositions& positions) {
  std::vector<ClockSpan> clocks;
  if (!positions.followsZone || positions.useZone.empty() || positions.days.empty())
    return clocks;
  const astro::DayPositions& first = positions.days.front();
  ClockSpan start;
  if (first.clockChanges.empty()) {
    start.utcOffset = OffsetSeconds(first.utcOffset);
    start.abbreviation = first.zoneAbbreviation;
  } else {
    start.utcOffset = OffsetSeconds(first.clockChanges.front().offsetBefore);
    start.abbreviation = first.clockChanges.front().abbreviationBefore;
  }
  start.offsetBefore = start.utcOffset;
  clocks.push_back(start);
  for (const astro::DayPositions& day : positions.days)
    for (const astro::ClockChange& change : day.clockChanges) {
      ClockSpan c;
      c.offsetBefore = OffsetSeconds(change.offsetBefore);
      c.utcOffset = OffsetSeconds(change.offsetAfter);
      c.abbreviation = change.abbreviationAfter;
      c.from = UtcSeconds(day.date, change.minuteOfDay, change.offsetBefore);
      clocks.push_back(c);
    }
  return clocks;
}

std::string WriteCalendarFile(const astro::PlannerPositions& positions,
                              const std::vector<CalendarEvent>& events, std::int64_t stamp) {
  Component cal(icalcomponent_new_vcalendar());
  icalcomponent_add_property(cal.get(), icalproperty_new_version("2.0"));
  icalcomponent_add_property(cal.get(), icalproperty_new_prodid("-//Orbidex//Personal Planner//EN"));
  icalcomponent_add_property(cal.get(), icalproperty_new_calscale("GREGORIAN"));
  icalcomponent_add_property(cal.get(), icalproperty_new_method(ICAL_METHOD_PUBLISH));
  icalproperty* calName = icalproperty_new_x(("Orbidex: " + positions.baseName).c_str());
  icalproperty_set_x_name(calName, "X-WR-CALNAME");
  icalcomponent_add_property(cal.get(), calName);

  TimeWriter times(positions.useZone, ClocksOfPeriod(positions));
  for (Component& zone : times.zones()) icalcomponent_add_component(cal.get(), zone.release());
  for (const CalendarEvent& e : events)
    icalcomponent_add_component(cal.get(), EventComponent(e, times, stamp));

  char* text = icalcomponent_as_ical_string_r(cal.get());
  std::string bytes = text != nullptr ? text : "";
  icalmemory_free_buffer(text);
  return bytes;
}

}  // namespace orbidex::calendar
