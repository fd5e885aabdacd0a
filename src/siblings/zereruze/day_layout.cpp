#include "siblings/zereruze/day_layout.h"

#include <algorithm>
#include <array>

namespace orbidex::zereruze {

namespace {

enum class GiveWay {
  kShorterForm,  // the section's next form
  kCut,          // as many of its rows as the page has room for, at least one
};

struct Step {
  DayPart part;
  GiveWay how;
};

// The order in which a crowded day page gives way, first to last, once the
// notes have nothing left. The hours come late and keep 8:00 to 20:00 with
// a free line after each hour whatever the day holds. The noon positions
// go short first: the ephemeris pages have them too, the events' words are
// on this page alone.
constexpr std::array kDayGiveWay = {
    Step{DayPart::kSky, GiveWay::kShorterForm},       // a line a body -> two rows of five
    Step{DayPart::kEvents, GiveWay::kShorterForm},    // words -> codes several to a line
    Step{DayPart::kTransits, GiveWay::kShorterForm},  // words -> codes several to a line
    Step{DayPart::kHours, GiveWay::kShorterForm},     // 7:00 to 21:00 -> 7:00 to 20:00
    Step{DayPart::kHours, GiveWay::kShorterForm},     // -> 8:00 to 20:00
    Step{DayPart::kInOrb, GiveWay::kCut},
    Step{DayPart::kTransits, GiveWay::kCut},
    Step{DayPart::kEvents, GiveWay::kCut},
    Step{DayPart::kHolidays, GiveWay::kCut},
    Step{DayPart::kSky, GiveWay::kCut},
};

constexpr int kNoLimit = kPlannerPageLines;

struct Placed {
  const DaySection* section = nullptr;
  std::size_t form = 0;
  int limit = kNoLimit;
  std::vector<std::string> rows;

  void Take() {
    rows = section->forms.empty() ? std::vector<std::string>() : section->forms[form](limit);
    if (rows.size() > static_cast<std::size_t>(limit)) rows.resize(static_cast<std::size_t>(limit));
  }
  int Height() const { return (section->caption.empty() ? 0 : 1) + static_cast<int>(rows.size()); }
};

int Total(const std::vector<Placed>& placed) {
  int total = placed.empty() ? 0 : static_cast<int>(placed.size()) - 1;  // the free lines
  for (const Placed& p : placed) total += p.Height();
  return total;
}

}  // namespace

DayForm FixedRows(std::vector<std::string> rows) {
  return [rows = std::move(rows)](int) { return rows; };
}

void LayOutDay(Page& page, const std::vector<DaySection>& sections, int line) {
  constexpr int kLast = kPlannerPageLines - 1;
  std::vector<Placed> placed;
  for (const DaySection& section : sections) {
    placed.push_back(Placed{&section, 0, kNoLimit, {}});
    placed.back().Take();
  }
  const int room = kLast - line + 1;
  for (const Step& step : kDayGiveWay)
    for (Placed& p : placed) {
      if (Total(placed) <= room) break;
      if (p.section->part != step.part) continue;
      if (step.how == GiveWay::kShorterForm) {
        if (p.form + 1 >= p.section->forms.size()) continue;
        ++p.form;
      } else {
        const int over = Total(placed) - room;
        p.limit = std::max(1, static_cast<int>(p.rows.size()) - over);
      }
      p.Take();
    }

  for (std::size_t i = 0; i < placed.size(); ++i) {
    if (i > 0) ++line;
    const Placed& p = placed[i];
    if (!p.section->caption.empty() && line <= kLast) page.Rule(line++, p.section->caption);
    for (const std::string& row : p.rows)
      if (line <= kLast) page.Put(line++, p.section->column, row);
  }
  // A rule, a free line and at least one line to write on.
  if (line + 2 < kLast) {
    page.Rule(line++, "Notes");
    for (line += kWritingLineSpacing - 1; line < kLast; line += kWritingLineSpacing)
      page.WritingLine(line);
  }
}

}  // namespace orbidex::zereruze
