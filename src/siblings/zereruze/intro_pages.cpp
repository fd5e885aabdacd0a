// The cover, the key to the symbols with the contents, the birth chart and
// the back cover.
#include <cmath>

#include "astro/planet_angles.h"
#include "core/version.h"
#include "platform/cp437.h"
#include "siblings/zereruze/page_builders.h"
#include "siblings/zereruze/personal_text.h"
#include "siblings/zereruze/place_names.h"
#include "siblings/zereruze/sky_text.h"

namespace orbidex::zereruze {

namespace {

constexpr double kPi = 3.14159265358979323846;

// An empty result, given for a letter without a size name, tells the cover pages to leave the size
// out.
std::string SizeName(char letter) {
  const std::string_view name = astro::PlannerSizeName(letter);
  return name.empty() ? std::string() : std::string(name);
}

// The zodiac as a wheel, Aries on the left and the signs counter-clockwise
// as on a chart, with the person's birth planets inside the ring of signs.
// The planner fonts' lines are about 1.4 times as high as their characters
// are wide, so the wheel is drawn that much wider than high.
void Wheel(Page& page, const PlannerContext& context, int centreLine, std::string_view top,
           std::string_view bottom) {
  constexpr double kLinesRadius = 10.0;
  constexpr double kAspect = 1.4;
  const double cx = 25.5;
  const auto cell = [&](double angleDegrees, double radius, int& line, int& column) {
    const double a = angleDegrees * kPi / 180.0;
    line = centreLine - static_cast<int>(std::lround(radius * kLinesRadius * std::sin(a)));
    column = static_cast<int>(std::lround(cx + radius * kLinesRadius * kAspect * std::cos(a)));
  };
  // The wheel's angle of a longitude: 0 Aries on the left.
  const auto angleOf = [](double longitude) { return 180.0 + longitude; };

  for (int a = 0; a < 360; a += 4) {
    int line = 0;
    int column = 0;
    cell(a, 1.0, line, column);
    page.Put(line, column, ".");
  }
  // Each sign starts at a plus on the outer ring and has its glyph in its middle, between the two
  // rings. For s = 3, Cancer, the boundary is at longitude 90, wheel angle 270, the bottom of the
  // wheel, and the glyph is at longitude 105.
  for (int s = 0; s < 12; ++s) {
    int line = 0;
    int column = 0;
    cell(angleOf(30.0 * s), 1.0, line, column);
    page.Put(line, column, "+");
    cell(angleOf(30.0 * s + 15.0), 0.82, line, column);
    page.Put(line, column, SignGlyphText(s + 1));
  }
  for (int a = 0; a < 360; a += 6) {
    int line = 0;
    int column = 0;
    cell(a, 0.66, line, column);
    page.Put(line, column, ".");
  }
  // Birth planets just inside the inner ring; a planet whose cell is taken
  // moves further in.
  for (int b = 0; b < astro::kBodyCount; ++b) {
    const double longitude = context.inputs().chart.longitudes[static_cast<std::size_t>(b)];
    // A longitude that is not a finite number has no cell, so the planet is left off.
    if (!std::isfinite(longitude)) continue;
    // The tries are at 0.52, 0.42, 0.32 and 0.22 of the outer radius; a planet that finds none of
    // the four cells blank is not drawn. Lower body numbers are placed first and so keep the outer
    // cells.
    for (double radius = 0.52; radius > 0.2; radius -= 0.1) {
      int line = 0;
      int column = 0;
      cell(angleOf(longitude), radius, line, column);
      // This test must come before the next one, which indexes the line's text directly; neither
      // Line nor the string's index operator checks the range.
      if (line < 1 || line > kPlannerPageLines || column < 1 || column > kPlannerLineWidth) break;
      if (page.Line(line)[static_cast<std::size_t>(column - 1)] != ' ') continue;
      page.Put(line, column, BodyGlyphText(b));
      break;
    }
  }
  page.Centre(centreLine - 1, top);
  page.Centre(centreLine + 1, bottom);
}

void Boxed(Page& page, int line, const std::vector<std::string>& texts) {
  const std::string edge = Repeat(box::kDoubleHorizontal, kPlannerLineWidth - 2);
  page.Put(line, 1, std::string(box::kDoubleTopLeft) + edge + std::string(box::kDoubleTopRight));
  int at = line + 1;
  for (const std::string& text : texts) {
    page.Put(at, 1,
             std::string(box::kDoubleVertical) + CentreIn(text, kPlannerLineWidth - 2) +
                 std::string(box::kDoubleVertical));
    ++at;
  }
  page.Put(at, 1,
           std::string(box::kDoubleBottomLeft) + edge + std::string(box::kDoubleBottomRight));
}

// The dots fill up to two characters short of the page's width, so page numbers of one or several
// digits end in the same column. Title Notes on page 9 gives 7 characters, 39 dots and 2
// characters, 48 in all. A title too long for dots gets none.
std::string Leader(std::string_view title, int pageNumber) {
  std::string text = " " + std::string(title) + " ";
  const std::string number = " " + std::to_string(pageNumber);
  while (static_cast<int>(text.size() + number.size()) < kPlannerLineWidth - 2) text += '.';
  return text + number;
}

// The key prints these beside a fixed list of five words, so the rule table has to hold the
// aspects in that same order: conjunct, sextile, square, trine, opposite.
std::string AspectGlyphs() {
  std::string glyphs;
  for (const astro::AspectRule& rule : astro::AspectRules()) glyphs += AspectGlyphText(rule.kind);
  return glyphs;
}

// Signs count from 1 for Aries; the elements repeat every four signs, the qualities every three.
// Leo, sign 5, gives 4 % 4 = 0, fire, and 4 % 3 = 1, fixed. Callers must keep to 1 to 12, as sign
// 0 would give -1.
int Element(int sign) { return (sign - 1) % 4; }  // fire, earth, air, water
int Quality(int sign) { return (sign - 1) % 3; }  // cardinal, fixed, mutable

}  // namespace

// Lays the front cover out at fixed lines: title box, wheel, owner, place, size and period, then a
// box for the finder of a lost planner. The wheel's upper caption is the month, or THE YEAR for a
// whole-year planner.
Page CoverPage(const PlannerContext& context) {
  Page page;
  const PlannerPeriod& period = context.period();
  Boxed(page, 2, {"", "O  R  B  I  D  E  X", "personal astrological planner", ""});
  Wheel(page, context, 22, period.wholeYear() ? "THE YEAR" : UpperText(MonthName(period.month)),
        std::to_string(period.year));

  const astro::NatalDetails& d = context.inputs().details;
  page.Centre(36, "prepared for");
  page.Centre(38, context.name());
  page.Centre(41, "to be used in");
  page.Centre(43, PlaceThatFits(context.place(), std::size_t{kPlannerLineWidth}));
  page.Centre(
      44, PlaceText(d.useLatitude, d.useLongitude) + "   " +
              (context.followsZone() ? context.zoneName() : UtcOffsetText(context.utcOffset())));
  const std::string size = SizeName(d.plannerSize);
  page.Centre(47, (size.empty() ? std::string("planner") : size + " planner") + " for " +
                      context.periodText());

  const std::string rule = Repeat(box::kHorizontal, kPlannerLineWidth - 2);
  const std::string v(box::kVertical);
  page.Put(58, 1, std::string(box::kTopLeft) + rule + std::string(box::kTopRight));
  const char* rows[] = {"", " If found, please return to:", "", "", "", "", "", " Telephone:", ""};
  int line = 59;
  for (const char* row : rows) {
    page.Put(line, 1, v + Fit(row, kPlannerLineWidth - 2) + v);
    ++line;
  }
  // The dots go in after the rows, whose padding would blank them, and end before column 50, so
  // the box's right side stays.
  for (int l : {61, 63, 65, 67}) page.WritingLine(l, l == 67 ? 14 : 4);
  page.Put(line, 1, std::string(box::kBottomLeft) + rule + std::string(box::kBottomRight));
  return page;
}

// Fills the page from the top with a running line number, since the wrapped texts and the contents
// vary in length. The contents and the closing text stop early if they must, so that the last two
// lines stay free.
Page KeyPage(const PlannerContext& context) {
  Page page;
  page.TitleBox(1, "KEY TO THIS PLANNER");
  page.Put(5, 2, "Signs of the zodiac");
  page.Put(5, 30, "Bodies");
  // Signs 1 to 6 stand beside signs 7 to 12, and bodies 0 to 4 beside 5 to 9; the sixth row has no
  // bodies left, so the Moon's node goes there.
  for (int i = 0; i < 6; ++i) {
    page.Put(6 + i, 2, SignGlyphText(i + 1) + " " + std::string(astro::SignName(i + 1)));
    page.Put(6 + i, 16, SignGlyphText(i + 7) + " " + std::string(astro::SignName(i + 7)));
    if (i < 5) {
      page.Put(6 + i, 30, BodyGlyphText(i) + " " + std::string(astro::BodyName(i)));
      page.Put(6 + i, 41, BodyGlyphText(i + 5) + " " + std::string(astro::BodyName(i + 5)));
    }
    if (i == 5) page.Put(6 + i, 30, NodeGlyphText() + " the Moon's node");
  }

  page.Rule(13, "How to read the pages");
  const std::string moon = BodyGlyphText(astro::kMoon);
  const std::string rows[][2] = {
      {"21" + SignGlyphText(4) + "34", "21 degrees 34 minutes of Cancer"},
      {SignGlyphText(4) + "21", "21 degrees of Cancer (week pages)"},
      {"R", "after a position: the body is retrograde"},
      {moon + ">" + SignGlyphText(5), "the Moon enters Leo"},
      {BodyGlyphText(astro::kMars) + " SR", "Mars turns retrograde (SD: direct)"},
      {"NM  1Q", "new Moon, first quarter"},
      {"FM  3Q", "full Moon, last quarter"},
      {PhaseGlyphText(astro::kNewMoon) + PhaseGlyphText(astro::kFirstQuarter) +
           PhaseGlyphText(astro::kFullMoon) + PhaseGlyphText(astro::kLastQuarter),
       "the same: new, 1st quarter, full, last"},
      {PhaseGlyphText(astro::kNewMoon) + "ann", "solar eclipse, annular (tot hyb par)"},
      {PhaseGlyphText(astro::kFullMoon) + "pen", "lunar eclipse, penumbral (tot par)"},
      {"*", "a holiday or reminder"},
      {AspectGlyphs(), "conjunct sextile square trine opposite"},
      {"n" + BodyGlyphText(astro::kSun) + " nAC", "natal: a point of your birth chart"},
      {BodyGlyphText(astro::kSaturn) + AspectGlyphText(astro::AspectKind::kSquare) + "n" +
           BodyGlyphText(astro::kSun),
       "Saturn square natal Sun, exact"},
      {"v/c", "the Moon void of course"},
      {"a", "applying: the aspect grows closer"},
      {"s", "separating: it has passed exact"},
  };
  int line = 14;
  // The meaning begins in column 11 and is written second, so a symbol text may have nine
  // characters at most before it is overwritten.
  for (const auto& row : rows) {
    page.Put(line, 2, row[0]);
    page.Put(line, 11, row[1]);
    ++line;
  }

  page.Rule(++line, "Time and place");
  const astro::NatalDetails& d = context.inputs().details;
  page.Put(++line, 2, "Positions");
  // From column 13 there are 38 columns; the words "at local noon" and "in", with their blanks,
  // take 17, leaving 21 for the place.
  const std::string place = PlaceThatFits(context.place(), std::size_t{kPlannerLineWidth - 12 - 17});
  page.Put(line, 13, "at local noon" + (place.empty() ? std::string() : " in " + place));
  page.Put(++line, 13, PlaceText(d.useLatitude, d.useLongitude));
  page.Put(++line, 2, "Times");
  const std::string times =
      context.followsZone()
          ? "in the local clock time of " + context.zoneName() +
                ", summer time included; the days the clocks change are marked *."
          : "in " + UtcOffsetText(context.utcOffset()) +
                " all through the planner; where the clocks change for summer time, "
                "add the hour they differ.";
  // The first wrapped line goes beside the word Times; the loop leaves line one past the text, and
  // the step after it makes a blank line.
  for (const std::string& l : WrapText(times, kPlannerLineWidth - 13)) page.Put(line++, 13, l);
  ++line;
  page.Rule(line++, "Contents");
  struct Entry {
    std::string title;
    PageKind kind;
    int month;
  };
  // A month of -1 stands for an entry not tied to one month. Only the twelve month entries of a
  // whole-year planner carry a number, so that each can ask for its own first page.
  std::vector<Entry> entries = {{"Key to this planner", PageKind::kKey, -1},
                                {"Your birth chart", PageKind::kBirthChart, -1},
                                {"Your transits", PageKind::kTransitSummary, -1}};
  if (context.period().wholeYear()) {
    entries.push_back({"Year at a glance", PageKind::kYearAtAGlance, -1});
    entries.push_back({"Holidays and reminders", PageKind::kYearHolidays, -1});
    entries.push_back({"The sky this year", PageKind::kYearSky, -1});
    for (int m = 1; m <= 12; ++m)
      entries.push_back({std::string(MonthName(m)), PageKind::kMonthAtAGlance, m});
    entries.push_back({"Ephemeris", PageKind::kEphemerisPair, -1});
  } else {
    entries.push_back({"Month at a glance", PageKind::kMonthAtAGlance, -1});
    entries.push_back({"The sky this month", PageKind::kMonthSky, -1});
    entries.push_back({"Weeks", PageKind::kWeek, -1});
    entries.push_back({"Days", PageKind::kDay, -1});
    entries.push_back({"Ephemeris", PageKind::kEphemeris, -1});
    entries.push_back({"Next month", PageKind::kNextMonth, -1});
    entries.push_back({"Calendars", PageKind::kYearCalendar, -1});
    entries.push_back({"Addresses and telephone numbers", PageKind::kAddresses, -1});
  }
  entries.push_back({"Notes", PageKind::kNotes, -1});
  for (const Entry& e : entries) {
    // An entry for which no page number above zero comes back is left out, so the list can name
    // kinds of page that this planner lacks.
    const int number = context.FirstPage(e.kind, e.month);
    if (number > 0 && line < kPlannerPageLines - 1) page.Put(line++, 1, Leader(e.title, number));
  }

  ++line;
  page.Rule(line++, "The pages");
  const std::string about =
      context.period().wholeYear()
          ? "Your transits come first: the year's aspects of the planets to your birth "
            "chart. Each month opens with its calendar, the Moon's sign of every day, its "
            "holidays, Moon phases, the planets' sign changes and stations and the slow "
            "planets' transits. A page for each week follows, a block for every day: the "
            "ten positions at noon, the day's events and transits with their times, "
            "holidays and reminders, and room for notes. The ephemeris at the end gives "
            "every noon position of the year."
          : "Your transits come first: the month's aspects of the planets to your birth "
            "chart. The month's calendar shows the Moon's sign of every day, holidays, Moon "
            "phases and the slow planets' transits; the sky page lists every event of the "
            "month with its time. The week pages give an overview, and each day has a page "
            "of its own: holidays and reminders, the ten positions at noon with their daily "
            "motion, the day's events, aspects and transits, hours for appointments and "
            "lines for notes.";
  for (const std::string& l : WrapText(about, kPlannerLineWidth - 2)) {
    if (line >= kPlannerPageLines - 1) break;
    page.Put(line++, 2, l);
  }
  return page;
}

// Takes longitudes, speeds, cusps and angles ready from the chart and works out the signs, houses,
// tallies and aspects from them. The upper blocks sit at fixed lines, and only the aspect list at
// the end varies in length.
Page BirthChartPage(const PlannerContext& context) {
  Page page;
  const astro::NatalDetails& d = context.inputs().details;
  const astro::NatalChart& chart = context.inputs().chart;
  page.TitleBox(1, "YOUR BIRTH CHART");
  page.Centre(5, context.name());
  page.Centre(6, "born " + LongDate({d.birthYear, d.birthMonth, d.birthDay}) + " at " +
                     Digits(d.birthHour, 2) + ":" + Digits(d.birthMinute, 2) + " " +
                     UtcOffsetText(d.birthUtcOffset));
  const std::string birthPlace = PlaceThatFits(Cp437PlainText(d.birthPlace), std::size_t{kPlannerLineWidth - 3});
  if (!birthPlace.empty()) page.Centre(7, "in " + birthPlace);
  page.Centre(8, PlaceText(d.birthLatitude, d.birthLongitude));

  // The headings set the columns of the rows below: position 15, sign 25, house 40. House numbers
  // are right-aligned in the five columns under House.
  page.Put(10, 2, "Body         Position  Sign           House");
  page.Rule(11);
  int line = 12;
  for (int b = 0; b < astro::kBodyCount; ++b) {
    const auto i = static_cast<std::size_t>(b);
    const double longitude = chart.longitudes[i];
    page.Put(line, 2, BodyGlyphText(b) + " " + std::string(astro::BodyName(b)));
    page.Put(line, 15, FullPosition(longitude, chart.speeds[i] < 0));
    page.Put(line, 25, std::string(astro::SignName(astro::SignOfLongitude(longitude))));
    page.Put(line, 40, Number(astro::HouseOfLongitude(longitude, chart.cusps), 5));
    ++line;
  }
  const struct {
    const char* label;
    double longitude;
  } angles[] = {{"AC Ascendant", chart.ascendant}, {"MC Midheaven", chart.midheaven}};
  for (const auto& a : angles) {
    page.Put(line, 2, a.label);
    page.Put(line, 15, FullPosition(a.longitude, false));
    page.Put(line, 25, std::string(astro::SignName(astro::SignOfLongitude(a.longitude))));
    ++line;
  }

  page.Rule(25, chart.equalHouses ? "Houses (equal, from the ascendant)" : "Houses (Placidus)");
  for (int h = 0; h < 6; ++h) {
    for (int half = 0; half < 2; ++half) {
      const int house = h + 1 + 6 * half;
      const double cusp = chart.cusps[static_cast<std::size_t>(house - 1)];
      page.Put(26 + h, 2 + 25 * half,
               Number(house, 2) + "  " + FullPosition(cusp, false) + " " +
                   std::string(astro::SignName(astro::SignOfLongitude(cusp))));
    }
  }

  page.Rule(33, "Elements and qualities");
  int elements[4] = {};
  int qualities[3] = {};
  for (double longitude : chart.longitudes) {
    const int sign = astro::SignOfLongitude(longitude);
    // A longitude without a valid sign is passed over, as its sign would index outside the two
    // arrays. The totals then come to fewer than the number of bodies.
    if (sign < 1 || sign > 12) continue;
    ++elements[Element(sign)];
    ++qualities[Quality(sign)];
  }
  page.Put(34, 2,
           "Fire " + std::to_string(elements[0]) + "   Earth " + std::to_string(elements[1]) +
               "   Air " + std::to_string(elements[2]) + "   Water " + std::to_string(elements[3]));
  page.Put(35, 2,
           "Cardinal " + std::to_string(qualities[0]) + "   Fixed " + std::to_string(qualities[1]) +
               "   Mutable " + std::to_string(qualities[2]));

  page.Rule(37, "Aspects, the closest first");
  // The list is printed in the order it comes back, so the caption's "closest first" rests on
  // FindAspects.
  const auto aspects = astro::FindAspects(chart.longitudes, chart.speeds);
  line = 38;
  for (const astro::Aspect& a : aspects) {
    if (line > kPlannerPageLines - 2) break;
    const astro::AspectRule& rule = astro::RuleOf(a.kind);
    // An orb of 95 minutes prints as 1 35'. The degrees have one digit, so this holds for orbs
    // below ten degrees.
    const int orbMinutes = astro::OrbMinutes(a.orb);
    page.Put(line, 2,
             BodyGlyphText(a.first) + " " + Fit(astro::BodyName(a.first), 8) + " " +
                 Fit(rule.name, 12) + BodyGlyphText(a.second) + " " +
                 Fit(astro::BodyName(a.second), 8) + " orb " + Number(orbMinutes / 60, 1) + " " +
                 Digits(orbMinutes % 60, 2) + "'" + (a.applying ? " a" : " s"));
    ++line;
  }
  if (aspects.empty()) page.Put(line, 2, "No major aspects between the ten bodies.");
  return page;
}

Page BackCoverPage(const PlannerContext& context) {
  Page page;
  // Blanks go between the glyphs but not after the last, so Centre measures 12 glyphs and 11
  // blanks, 23 characters.
  std::string signs;
  for (int s = 1; s <= 12; ++s) signs += SignGlyphText(s) + (s < 12 ? " " : "");
  std::string bodies;
  for (int b = 0; b < astro::kBodyCount; ++b)
    bodies += BodyGlyphText(b) + (b + 1 < astro::kBodyCount ? " " : "");
  page.Centre(30, signs);
  Boxed(page, 32, {"", "O  R  B  I  D  E  X", "personal astrological planner", ""});
  page.Centre(39, "prepared for " + context.name());
  const std::string size = SizeName(context.inputs().details.plannerSize);
  page.Centre(40, (size.empty() ? std::string() : size + ", ") + context.periodText());
  page.Centre(42, bodies);
  page.Centre(72, "Orbidex " + std::string(kOrbidexVersion));
  return page;
}

}  // namespace orbidex::zereruze
