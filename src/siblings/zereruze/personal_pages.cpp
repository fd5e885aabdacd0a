// What makes the planner personal on its pages: the summary of the
// period's transits to the birth chart, the day pages' events and
// transits, the week blocks' marks and the month pages' slow transits and
// stations on the chart.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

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

// The day pages' lists of codes run from column 3 to the page's edge.
constexpr int kPackedWidth = kPlannerLineWidth - 2;

bool InOrbOn(const astro::TransitPassage& p, const CivilDate& date) {
  return (!p.fromKnown || DaysBetween(p.from, date) >= 0) &&
         (!p.untilKnown || DaysBetween(date, p.until) >= 0);
}

// The exact hit of a passage nearest to a day: "today", "2 Jan", or with
// its year when that is another ("15 Jan 2028").
std::string NearestExact(const astro::TransitPassage& p, const CivilDate& date) {
  const astro::PlannerMoment* nearest = &p.exact.front();
  for (const astro::PlannerMoment& m : p.exact)
    if (std::abs(DaysBetween(date, m.date)) < std::abs(DaysBetween(date, nearest->date)))
      nearest = &m;
  if (nearest->date == date) return "today";
  return DayMonth(nearest->date) +
         (nearest->date.year == date.year ? "" : " " + std::to_string(nearest->date.year));
}

// The slow planets' passages within orb on a day, Pluto first, as codes
// with the day each is exact ("♇□n♇ 2 Jan").
std::vector<std::string> InOrbCodes(const PlannerContext& context, const CivilDate& date) {
  std::vector<const astro::TransitPassage*> passages;
  for (const astro::TransitPassage& p : context.inputs().positions.passages)
    if (p.body >= astro::kJupiter && p.body < astro::kBodyCount && !p.exact.empty() &&
        InOrbOn(p, date))
      passages.push_back(&p);
  std::stable_sort(passages.begin(), passages.end(), [](const auto* a, const auto* b) {
    return kSummaryRank[static_cast<std::size_t>(a->body)] <
           kSummaryRank[static_cast<std::size_t>(b->body)];
  });
  std::vector<std::string> codes;
  for (const astro::TransitPassage* p : passages)
    codes.push_back(PassageCode(*p) + " " + NearestExact(*p, date));
  return codes;
}

// Where the passages the summary has no room for are, from the first left
// out: the pages of the days (or weeks) they are exact on, and how many are
// exact only outside the period.
std::vector<std::string> RestText(const PlannerContext& context,
                                  const std::vector<const astro::TransitPassage*>& passages,
                                  std::size_t from) {
  const PlannerPeriod& period = context.period();
  int inPeriod = 0;
  int outside = 0;
  for (std::size_t i = from; i < passages.size(); ++i) {
    const auto& exact = passages[i]->exact;
    const bool here = std::any_of(exact.begin(), exact.end(), [&](const astro::PlannerMoment& m) {
      return period.Contains(m.date);
    });
    ++(here ? inPeriod : outside);
  }
  const PageKind kind = period.wholeYear() ? PageKind::kWeek : PageKind::kDay;
  int first = 0;
  int last = 0;
  for (std::size_t i = 0; i < context.plan().size(); ++i)
    if (context.plan()[i].kind == kind) {
      if (first == 0) first = static_cast<int>(i) + 1;
      last = static_cast<int>(i) + 1;
    }
  const std::string pages = std::string(period.wholeYear() ? "week" : "day") + " pages, pages " +
                            std::to_string(first) + " to " + std::to_string(last);
  std::string text;
  if (inPeriod > 0)
    text = "The other " + std::to_string(inPeriod) + (inPeriod == 1 ? " is" : " are") + " on the " +
           pages + ", on the days " + (inPeriod == 1 ? "it is" : "they are") + " exact.";
  if (outside > 0)
    text += (text.empty() ? "" : " ") + std::to_string(outside) +
            (inPeriod > 0 ? " more" : " more passages") + (outside == 1 ? " is" : " are") +
            " exact only outside " + context.periodText() + ".";
  return WrapText(text, kPlannerLineWidth - 2);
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
    // Room for this one and, unless it is the last, for the lines saying
    // where the others are.
    const std::vector<std::string> rest =
        lastOne ? std::vector<std::string>() : RestText(context, passages, i + 1);
    const int reserved = rest.empty() ? 0 : static_cast<int>(rest.size()) + 1;
    if (line + needed - 1 > kLast - reserved) {
      ++line;
      for (const std::string& l : RestText(context, passages, i)) page.Put(line++, 2, l);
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

std::vector<DaySection> PersonalDaySections(const PlannerContext& context, const CivilDate& date) {
  std::vector<EventRow> events;
  std::vector<EventRow> transits;
  DayRows(context, date, events, transits);
  const auto listed = [](DayPart part, std::string caption, const std::vector<EventRow>& rows,
                         const std::string& none) {
    DaySection section{part, std::move(caption), 3, {}};
    if (rows.empty()) {
      section.forms.push_back(FixedRows({none}));
      return section;
    }
    std::vector<std::string> words;
    for (const EventRow& r : rows) words.push_back(r.full);
    section.forms.push_back(FixedRows(std::move(words)));
    section.forms.push_back(
        [codes = Codes(rows)](int maxLines) { return PackedRows(codes, kPackedWidth, maxLines); });
    return section;
  };
  std::vector<DaySection> sections = {
      listed(DayPart::kEvents, "Events, " + context.DayClockText(context.Day(date)), events,
             "No sign changes, quarters, stations or aspects."),
      listed(DayPart::kTransits, "Transits to your chart", transits,
             "No exact transit to your chart.")};
  const std::vector<std::string> inOrb = InOrbCodes(context, date);
  if (!inOrb.empty())
    sections.push_back(
        {DayPart::kInOrb, "Slow transits in orb, the day exact", 3, {[inOrb](int maxLines) {
           return PackedRows(inOrb, kPackedWidth, maxLines);
         }}});
  return sections;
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
