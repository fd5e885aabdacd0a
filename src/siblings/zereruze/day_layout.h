// How a day page shares its lines among its sections. Each section can take
// several forms, the fullest first; when the page cannot hold every section
// at its fullest, the sections give way one step at a time in the order of
// kDayGiveWay (day_layout.cpp), and the notes take what is left. The
// appointment hours keep their writing space: they lose their first and
// last hour at most, never their free lines.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "siblings/zereruze/page.h"

namespace orbidex::zereruze {

enum class DayPart {
  kHolidays,
  kSky,       // the positions at noon and the Moon's phase
  kEvents,    // the sky's events, the aspects and the void of course
  kTransits,  // the day's exact transits to the chart
  kInOrb,     // the slow transits within orb on the day
  kHours,     // the appointments
};

// A form's rows for at most maxLines lines; a list cut short ends with "+n"
// (PackedRows) or simply stops.
using DayForm = std::function<std::vector<std::string>(int maxLines)>;

struct DaySection {
  DayPart part = DayPart::kEvents;
  std::string caption;  // the rule above the rows; none when empty
  int column = 2;       // where the rows start
  std::vector<DayForm> forms;
};

// A form of fixed rows, whatever room it is given.
DayForm FixedRows(std::vector<std::string> rows);

// Writes the sections in their order from a line on, a free line between
// two, up to the last line above the foot; the lines left after them hold
// the notes when there are enough for a rule and a line to write on.
void LayOutDay(Page& page, const std::vector<DaySection>& sections, int line);

}  // namespace orbidex::zereruze
