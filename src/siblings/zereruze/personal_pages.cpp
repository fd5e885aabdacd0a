// What makes the planner personal on its pages: the summary of the
// period's transits to the birth chart, the day pages' events and
// transits, the week blocks' marks and the month pages' slow transits and
// stations on the chart.
#include <algorithm>
#include <array>
#include <cmath>

#include "astro/transit_search.h"
#include "siblings/zereruze/clock_texts.h"
#include "siblings/zereruze/horizon_text.h"
#include "siblings/zereruze/page_builders.h"
#include "siblings/zereruze/personal_text.h"
#include "siblings/zereruze/sky_text.h"

namespace orbidex::zereruze {

namespace {

// The order of the summary, slow planets first: Pluto, Neptune, Uranus,
// Saturn, Jupiter, then Mars, the Sun, Venus and Mercury.
constexpr std::array<int, astro::kBodyCount> kSummaryRank = {6, 9, 8, 7, 5, 4, 3, 2, 1, 0};

// "14 Jul - 16 Jul 2027", "3 Nov 2026 - 20 Sep 2027", "14 Jul 2027".
std::string SpanText(const astro::TransitPassage& p) {
  const auto withYear = [](const CivilDate& d) {
    return DayMonth(d) + " " + std::to_string(d.year);
  };
  if (!p.fromKnown && !p.untilKnown) return "all the years the ephemeris covers";
  if (!p.fromKnown) return "... - " + withYear(p.until);
  if (!p.untilKnown) return withYear(p.from) + " - ...";
  if (p.from == p.until) return withYear(p.from);
  return (p.from.year == p.until.year ? DayMonth(p.from) : withYear(p.from)) + " - " +
         withYear(p.until);
}

// "15 Jan, 2 May and 30 Aug 2027": a year after the last date of each year.
std::string DatesText(const std::vector<astro::PlannerMoment>& moments) {
  std::string text;
  for (std::size_t i = 0; i < moments.size(); ++i) {
    const CivilDate& d = moments[i].date;
    if (i > 0) text += i + 1 == moments.size() ? " and " : ", ";
    text += DayMonth(d);
    if (i + 1 == moments.size() || moments[i + 1].date.year != d.year)
      text += " " + std::to_string(d.year);
  }
  return text;
}

std::string DayTime(const CivilDate& date, int minute) {
  return " " + std::string(WeekdayShort(Weekday(date))) + " " + Number(date.day, 2) + " " +
         ClockTime(minute) + " ";
}

struct EventRow {
  // Minutes of UT from the start of the day's date: the order of time, also
  // in the hour the clocks go back.
  double instant = 0;
  std::string full;     // time and words, from column 3
  std::string code;     // a few characters for packing
  bool aspect = false;  // between two moving bodies
};

// The day's events apart from the transits (sky events, aspects, the void
// of course), and its transits, in order of time.
void DayRows(const PlannerContext& context, const CivilDate& date, std::vector<EventRow>& events,
             std::vector<EventRow>& transits) {
  if (const astro::DayPositions* day = context.Day(date)) {
    // On the day the clocks change, each time says which clock it is on.
    const bool named = context.followsZone() && !day->clockChanges.empty();
    for (const astro::SkyEvent& e : day->events) {
      const std::string time =
          ClockTime(e.minuteOfDay) + (named ? " " + EventClockName(*day, e) : "");
      EventRow row{astro::EventInstantMinutes(e), time + "  " + EventText(e),
                   EventCode(e) + " " + ClockTime(e.minuteOfDay),
                   e.kind == astro::EventKind::kAspect};
      (e.kind == astro::EventKind::kTransit ? transits : events).push_back(std::move(row));
    }
    // An eclipse at its greatest, and under it how it looks from here.
    for (const astro::Eclipse& e : context.inputs().positions.eclipses) {
      if (e.greatest.moment.date != date) continue;
      const double instant = e.greatest.moment.minuteOfDay - e.greatest.utcOffset * 60.0;
      const std::string time = ClockTime(e.greatest.moment.minuteOfDay) +
                               ClockSuffix(*day, context.followsZone(), e.greatest.utcOffset);
      events.push_back({instant, time + "  " + EclipseText(e),
                        EclipseCode(e) + " " + ClockTime(e.greatest.moment.minuteOfDay)});
      const int indent = static_cast<int>(time.size()) + 2;
      for (const std::string& l : EclipseDetail(e, day, named, kPlannerLineWidth - 3 - indent))
        events.push_back({instant, std::string(static_cast<std::size_t>(indent), ' ') + l, ""});
    }
  }
  const astro::DayPositions* day = context.Day(date);
  for (const astro::VoidOfCourse& span : context.inputs().positions.voids) {
    if (!VoidTouches(span, date)) continue;
    const VoidRow row = VoidDayRow(span, date, day, context.followsZone());
    events.push_back({row.instant, row.time + "  " + row.text, VoidMark(span, date)});
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const EventRow& a, const EventRow& b) { return a.instant < b.instant; });
}

std::vector<std::string> Codes(const std::vector<EventRow>& rows) {
  std::vector<std::string> codes;
  // Rows that only go on from the one above have no code of their own.
  for (const EventRow& r : rows)
    if (!r.code.empty()) codes.push_back(r.code);
  return codes;
}

// A captioned list from a line on: the rows, or the words for none.
int Listed(Page& page, int line, std::string_view caption, const std::vector<std::string>& rows,
           std::string_view none) {
  page.Rule(line++, caption);
  if (rows.empty()) page.Put(line++, 3, none);
  for (const std::string& row : rows) page.Put(line++, 3, row);
  return line;
}

}  // namespace

std::vector<std::string> PackedRows(const std::vector<std::string>& items, int width,
                                    int maxLines) {
  std::vector<std::vector<std::size_t>> rows;
  std::size_t used = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (rows.empty() || used + 2 + items[i].size() > static_cast<std::size_t>(width)) {
      rows.push_back({});
      used = 0;
    } else {
      used += 2;
    }
    rows.back().push_back(i);
    used += items[i].size();
  }
  std::vector<std::string> out;
  if (maxLines <= 0) return out;
  const bool cut = rows.size() > static_cast<std::size_t>(maxLines);
  if (cut) rows.resize(static_cast<std::size_t>(maxLines));
  std::size_t shown = 0;
  for (const auto& row : rows) shown += row.size();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::vector<std::size_t>& row = rows[r];
    const auto text = [&] {
      std::string t;
      for (std::size_t i : row) t += (t.empty() ? "" : "  ") + items[i];
      return t;
    };
    // The last line says how many were left out, in place of its last items.
    if (cut && r + 1 == rows.size())
      while (true) {
        const std::string more = "+" + std::to_string(items.size() - shown);
        if (row.empty() || text().size() + 2 + more.size() <= static_cast<std::size_t>(width)) {
          out.push_back(text() + (row.empty() ? "" : "  ") + more);
          break;
        }
        row.pop_back();
        --shown;
      }
    else
      out.push_back(text());
  }
  return out;
}

Page TransitSummaryPage(const PlannerContext& context) {
  Page page;
  const bool year = context.period().wholeYear();
  page.TitleBox(1, "YOUR TRANSITS IN " + UpperText(context.periodText()));
  int line = 5;
  for (const std::string& l :
       WrapText("The planets' aspects to your birth chart (n: natal), the slow planets first: "
                "the days each stays within " +
                    std::to_string(static_cast<int>(astro::kPassageOrb)) +
                    " degree of exact, and the days it is exact. The " +
                    std::string(year ? "week" : "day") + " pages give the times.",
                kPlannerLineWidth - 2))
    page.Put(line++, 2, l);
  if (const std::vector<std::string> eclipses = EclipseOnChartRows(context); !eclipses.empty()) {
    page.Rule(++line, "Eclipses on your chart");
    ++line;
    for (const std::string& row : eclipses) page.Put(line++, 2, row);
  }

  std::vector<const astro::TransitPassage*> passages;
  for (const astro::TransitPassage& p : context.inputs().positions.passages)
    if (p.body >= 0 && p.body < astro::kBodyCount && !p.exact.empty()) passages.push_back(&p);
  std::stable_sort(passages.begin(), passages.end(), [](const auto* a, const auto* b) {
    return kSummaryRank[static_cast<std::size_t>(a->body)] <
           kSummaryRank[static_cast<std::size_t>(b->body)];
  });
  if (passages.empty()) {
    page.Put(line + 1, 2, "No planet comes within orb of an aspect to your");
    page.Put(line + 2, 2, "chart in this period.");
    return page;
  }

  constexpr int kLast = kPlannerPageLines - 1;
  constexpr int kIndent = 11;
  bool slowSeen = false;
  bool fastSeen = false;
  for (std::size_t i = 0; i < passages.size(); ++i) {
    const astro::TransitPassage& p = *passages[i];
    const bool slow = p.body >= astro::kJupiter;
    std::vector<std::string> rows = {PassageText(p)};
    for (const std::string& l :
         WrapText(SpanText(p) + ", exact " + DatesText(p.exact), kPlannerLineWidth - kIndent))
      rows.push_back(std::string(kIndent - 2, ' ') + l);
    const bool caption = slow ? !slowSeen : !fastSeen;
    const int needed = static_cast<int>(rows.size()) + (caption ? 2 : 0);
    const bool lastOne = i + 1 == passages.size();
    // Room for this one and, unless it is the last, for the line saying how many more.
    if (line + needed - 1 > kLast - (lastOne ? 0 : 1)) {
      page.Put(line, 2,
               "... " + std::to_string(passages.size() - i) + " more on the " +
                   (year ? "week" : "day") + " pages");
      break;
    }
    if (caption) {
      page.Rule(++line, slow ? "The slow planets, Jupiter to Pluto" : "Sun, Mercury, Venus, Mars");
      ++line;
      (slow ? slowSeen : fastSeen) = true;
    }
    for (const std::string& row : rows) page.Put(line++, 2, row);
  }
  return page;
}

int DayEventSections(Page& page, const PlannerContext& context, const CivilDate& date, int line) {
  std::vector<EventRow> events;
  std::vector<EventRow> transits;
  DayRows(context, date, events, transits);
  const std::string_view noEvents = "No sign changes, quarters, stations or aspects.";
  const std::string_view noTransits = "No exact transit to your chart.";
  const int eventLines = std::max<int>(1, static_cast<int>(events.size()));
  const int transitLines = std::max<int>(1, static_cast<int>(transits.size()));
  // Two rules and the free line between the lists.
  const int frame = 3;
  std::vector<std::string> eventRows;
  std::vector<std::string> transitRows;
  if (line + frame + eventLines + transitLines <= kPlannerPageLines - kDayRoomForHours) {
    for (const EventRow& r : events) eventRows.push_back(r.full);
    for (const EventRow& r : transits) transitRows.push_back(r.full);
  } else {
    // Codes with their times, several to a line; as many lines as the page
    // has when even they do not leave the hours their room.
    // The lists' lines: after this line's rule, up to the last line above
    // the foot, less the free line and the second rule.
    const int room = kPlannerPageLines - 1 - line - 2;
    const int width = kPlannerLineWidth - 3;
    const auto lines = [&](const std::vector<EventRow>& rows, int most) {
      return static_cast<int>(PackedRows(Codes(rows), width, most).size());
    };
    // An empty list still takes a line to say so.
    const int wantEvents = std::max(1, lines(events, room));
    const int wantTransits = std::max(1, lines(transits, room));
    int forTransits = std::min(wantTransits, std::max(1, room / 2));
    const int forEvents = std::min(wantEvents, room - forTransits);
    forTransits = std::min(wantTransits, room - forEvents);
    eventRows = PackedRows(Codes(events), width, forEvents);
    transitRows = PackedRows(Codes(transits), width, forTransits);
  }
  line =
      Listed(page, line, "Events, " + context.DayClockText(context.Day(date)), eventRows, noEvents);
  line = Listed(page, line + 1, "Transits to your chart", transitRows, noTransits);
  return line;
}

void WeekDayMarks(Page& page, const PlannerContext& context, const CivilDate& date,
                  const std::vector<std::string>& holidayRows, int line, int end) {
  std::vector<EventRow> events;
  std::vector<EventRow> transits;
  DayRows(context, date, events, transits);
  // The aspects among the bodies are the day pages' business.
  std::erase_if(events, [](const EventRow& r) { return r.aspect; });
  const int width = kPlannerLineWidth - 2;
  const int room = end - line;
  const std::vector<std::string> eventCodes = PackedRows(Codes(events), width, room);
  const int holidays = std::min<int>(static_cast<int>(holidayRows.size()),
                                     room - static_cast<int>(eventCodes.size()));
  const int left = room - holidays - static_cast<int>(eventCodes.size());
  const std::vector<std::string> transitCodes = PackedRows(Codes(transits), width, left);
  for (const std::string& row : eventCodes) page.Put(line++, 2, row);
  for (const std::string& row : transitCodes) page.Put(line++, 2, row);
  for (int i = 0; i < holidays; ++i) page.Put(line++, 2, holidayRows[static_cast<std::size_t>(i)]);
}

std::vector<std::string> SlowTransitRows(const PlannerContext& context, int year, int month) {
  std::vector<std::string> rows;
  for (int d = 1; d <= astro::DaysInMonth(year, month); ++d) {
    const CivilDate date{year, month, d};
    if (const astro::DayPositions* day = context.Day(date))
      for (const astro::SkyEvent& e : day->events)
        if (e.kind == astro::EventKind::kTransit && e.body >= astro::kJupiter)
          rows.push_back(DayTime(date, e.minuteOfDay) + AspectEventCode(e) + " " +
                         AspectEventWords(e));
  }
  return rows;
}

std::vector<std::string> NatalStationRows(const PlannerContext& context, int year, int month) {
  std::vector<std::string> rows;
  const astro::NatalPoints natal = astro::NatalPointsOf(context.inputs().chart);
  for (int d = 1; d <= astro::DaysInMonth(year, month); ++d) {
    const CivilDate date{year, month, d};
    const astro::DayPositions* day = context.Day(date);
    if (!day) continue;
    for (const astro::SkyEvent& e : day->events) {
      if (e.kind != astro::EventKind::kStation || e.body < astro::kJupiter) continue;
      // A slow planet hardly moves on the day it stands still: its noon
      // position is where it turns.
      const double at = day->bodies[static_cast<std::size_t>(e.body)].longitude;
      for (int p = 0; p < astro::kNatalPointCount; ++p)
        for (const astro::AspectAngle& a : astro::AspectAngles())
          if (std::fabs(astro::SignedAngle(at - natal[static_cast<std::size_t>(p)] - a.angle)) <=
              astro::kPassageOrb)
            rows.push_back(DayTime(date, e.minuteOfDay) + EventCode(e) + "  " +
                           std::string(AspectVerb(a.kind)) + " " + NatalPointWords(p));
    }
  }
  return rows;
}

std::vector<std::string> EclipseOnChartRows(const PlannerContext& context) {
  std::vector<std::string> rows;
  const astro::NatalPoints natal = astro::NatalPointsOf(context.inputs().chart);
  for (const astro::Eclipse& e : context.inputs().positions.eclipses)
    for (int p = 0; p < astro::kNatalPointCount; ++p) {
      const double orb =
          std::fabs(astro::SignedAngle(e.longitude - natal[static_cast<std::size_t>(p)]));
      if (orb > kEclipseOrb) continue;
      const int minutes = astro::OrbMinutes(orb);
      rows.push_back(DayMonth(e.greatest.moment.date) + " " + EclipseCode(e) + " " +
                     FullPosition(e.longitude, false).substr(0, 5) + " on " +
                     NatalPointWords(p) + ", orb " + std::to_string(minutes / 60) + " " +
                     Number(minutes % 60, 2) + "'");
    }
  return rows;
}

}  // namespace orbidex::zereruze
