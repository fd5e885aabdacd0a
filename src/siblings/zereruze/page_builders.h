// The builders of the single pages and what they share: the planner's
// inputs looked up by date, the person's texts in page codes and the plan,
// so that a page can name the page another section starts on.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "siblings/zereruze/page.h"
#include "siblings/zereruze/planner_layout.h"
#include "siblings/zereruze/planner_pages.h"

namespace orbidex::zereruze {

// A holiday's texts in page codes, blanks trimmed.
struct HolidayText {
  std::string line1;
  std::string line2;
};

class PlannerContext {
 public:
  explicit PlannerContext(const PlannerInputs& inputs);

  const PlannerInputs& inputs() const { return inputs_; }
  const PlannerPeriod& period() const { return period_; }
  const std::vector<PageSpec>& plan() const { return plan_; }
  const std::string& name() const { return name_; }
  const std::string& place() const { return place_; }
  const std::string& periodText() const { return periodText_; }
  // The fixed offset the event times are given in when they do not follow
  // a zone.
  double utcOffset() const {
    return inputs_.positions.days.empty() ? inputs_.details.useUtcOffset
                                          : inputs_.positions.useUtcOffset;
  }
  // Whether the times are a zone's local clock times, and its name.
  bool followsZone() const { return inputs_.positions.followsZone; }
  const std::string& zoneName() const { return inputs_.positions.useZone; }
  // What the times of the whole planner are: "local clock time" or
  // "UTC-05:00".
  std::string TimesText() const;
  // The clock of one day's event times: "AEDT (UTC+11:00)", or "local clock
  // time" on a day the clocks change (its times then name their clock).
  std::string DayClockText(const astro::DayPositions* day) const;

  // The positions of a day of the period, or null.
  const astro::DayPositions* Day(const CivilDate& date) const;
  // The holidays of a day of the period, in file order.
  const std::vector<HolidayText>& HolidaysOn(const CivilDate& date) const;
  bool HasHoliday(const CivilDate& date) const { return !HolidaysOn(date).empty(); }
  // Page number (1-based) of the first page of a kind (and month), 0 if none.
  int FirstPage(PageKind kind, int month = -1) const;

 private:
  const PlannerInputs& inputs_;
  PlannerPeriod period_;
  std::vector<PageSpec> plan_;
  std::string name_;
  std::string place_;
  std::string periodText_;
  std::map<std::int32_t, std::size_t> days_;
  std::map<std::int32_t, std::vector<HolidayText>> holidays_;
};

// Word-wraps a text into lines of at most width characters; a word longer
// than the width is cut.
std::vector<std::string> WrapText(std::string_view text, int width);

// intro_pages.cpp
Page CoverPage(const PlannerContext& context);
Page KeyPage(const PlannerContext& context);
Page BirthChartPage(const PlannerContext& context);
Page BackCoverPage(const PlannerContext& context);

// calendar_pages.cpp
Page MonthAtAGlancePage(const PlannerContext& context, int year, int month, bool planningAhead);
Page YearCalendarPage(const PlannerContext& context, int year, bool atAGlance);
Page YearHolidaysPage(const PlannerContext& context);
Page AddressesPage();
Page NotesPage();

// sky_pages.cpp
Page MonthSkyPage(const PlannerContext& context);
Page YearSkyPage(const PlannerContext& context);
Page EphemerisPage(const PlannerContext& context, int part);
Page EphemerisPairPage(const PlannerContext& context, int firstMonth);

// day_pages.cpp
Page DayPage(const PlannerContext& context, const CivilDate& date);
Page WeekPage(const PlannerContext& context, const CivilDate& monday);

// personal_pages.cpp
Page TransitSummaryPage(const PlannerContext& context);
// The lines a day page keeps below its events for the appointments of
// every hour, one line each, and the notes' rule.
inline constexpr int kDayRoomForHours = 22;
// A day page's events (sky events, aspects, the void of course) and its
// transits to the chart, captioned, from a line on; one to a line in words
// while that leaves the hours their room, else as codes several to a line,
// never past the page's last line. Returns the line after them.
int DayEventSections(Page& page, const PlannerContext& context, const CivilDate& date, int line);
// A week block's events with the void of course, its transits and its
// holiday rows, from a line up to (not including) end; when they do not
// all fit, the transits give way first, then the holidays.
void WeekDayMarks(Page& page, const PlannerContext& context, const CivilDate& date,
                  const std::vector<std::string>& holidayRows, int line, int end);
// The month page's slow transits (Jupiter to Pluto) and the slow planets'
// stations within orb of an aspect to a natal point.
std::vector<std::string> SlowTransitRows(const PlannerContext& context, int year, int month);
std::vector<std::string> NatalStationRows(const PlannerContext& context, int year, int month);
// The period's eclipses within kEclipseOrb of a natal point, a line each:
// "2 Aug ●tot 10♌07 on natal Sun, orb 1 12'".
inline constexpr double kEclipseOrb = 3.0;
std::vector<std::string> EclipseOnChartRows(const PlannerContext& context);
// Items in lines of at most width characters, two blanks between them;
// when they need more than maxLines, the last line ends with "+n" for the
// n left out.
std::vector<std::string> PackedRows(const std::vector<std::string>& items, int width, int maxLines);

}  // namespace orbidex::zereruze
