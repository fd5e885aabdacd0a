/*
 * Shows the found towns in a full-width box and lets the user move a highlight through them until
 * one is taken or the box is left. PickTown builds a short-lived TownList and runs it: the frame
 * is drawn once, then each pass redraws the rows, waits for a key and moves the highlight. Two
 * indices carry the state between passes, the highlighted town and the first town shown.
 */
#include "siblings/rezazeva/town_list.h"

#include <algorithm>

#include "astro/natal_file/coordinates.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "ui/colours.h"
#include "ui/sounds.h"
#include "ui/texts.h"

namespace orbidex::rezazeva {

namespace {

using namespace orbidex::literals;

// The whole width, so that nothing of the form shows beside the box.
constexpr int kLeft = 1;
constexpr int kWidth = 80;  // the box, frame included
constexpr int kInner = kWidth - 2;
constexpr int kFirstRow = kTownListTop + 1;
// The three rows taken off are the dividing rule, the detail line and the bottom rule: 21 - 3 - 5
// gives 13 towns at a time.
constexpr int kRowsShown = kTownListBottom - 3 - kTownListTop;  // rows 6 to 18

// A rule of the frame with a text in it: "┌─ text ───┐".
std::string FrameRow(std::string_view left, std::string_view right, std::string_view text) {
  // The _cp literals are code page 437 text, one byte to a column, so size() counts columns here;
  // a text too long for the box is cut so that the right corner stays in place.
  std::string inner = std::string("─"_cp) + std::string(text);
  while (inner.size() < static_cast<std::size_t>(kInner)) inner += "─"_cp;
  return std::string(left) + inner.substr(0, kInner) + std::string(right);
}

// The columns of 25, 20, 20 and 10 with three blanks between them make 78, exactly kInner, so
// widening one means narrowing another.
std::string TownRow(const AtlasTown& town) {
  std::string pop = PopulationText(town.population);
  // Right-aligns the population in ten columns; the test keeps the unsigned subtraction from
  // wrapping on a longer text.
  pop.insert(0, pop.size() < 10 ? 10 - pop.size() : 0, ' ');
  return FitText(town.name, 25) + " " + FitText(town.region, 20) + " " + FitText(town.country, 20) +
         " " + pop;
}

std::string Detail(const AtlasTown& town) {
  return astro::FormatLatitude(town.latitude) + "  " + astro::FormatLongitude(town.longitude) +
         "   " + (town.zone.empty() ? std::string("no time zone") : town.zone);
}

class TownList {
 public:
  TownList(Shell& shell, const std::vector<const AtlasTown*>& towns, std::string_view typed,
           bool more)
      : shell_(shell), towns_(towns), typed_(typed), more_(more) {}

  // Returns one of the caller's own pointers, not a copy of the town, or null after ESC.
  const AtlasTown* Run() {
    DrawFrame();
    for (;;) {
      DrawRows();
      const std::string key = shell_.keys().WaitKey();
      const int last = static_cast<int>(towns_.size()) - 1;
      int next = at_;
      if (key == KeyEnter) {
        ClickSound(shell_);
        return towns_[static_cast<std::size_t>(at_)];
      }
      if (key == KeyEsc) {
        AttentionBeep(shell_);
        return nullptr;
      }
      if (key == KeyDown)
        next = at_ + 1;
      else if (key == KeyUp)
        next = at_ - 1;
      else if (key == KeyPgDn)
        next = at_ + kRowsShown;
      else if (key == KeyPgUp)
        next = at_ - kRowsShown;
      else if (key == KeyHome)
        next = 0;
      else if (key == KeyEnd)
        next = last;
      else {
        AlarmSound(shell_);
        continue;
      }
      // A page step past either end lands on the end itself: with 20 towns, PgDn from index 10
      // asks for 23 and gets 19.
      next = std::clamp(next, 0, last);
      if (next == at_) {
        AttentionBeep(shell_);
        continue;
      }
      ClickSound(shell_);
      at_ = next;
      // Scrolls just far enough to keep the highlight in view: with top_ at 0, moving to index 13
      // gives a lower bound of 1, so towns 1 to 13 show. Moving above top_ makes the highlight the
      // first row.
      top_ = std::clamp(top_, at_ - kRowsShown + 1, at_);
    }
  }

 private:
  Console& screen() { return shell_.screen(); }

  void DrawFrame() {
    screen().ShowCursor(false);
    SelectColours(shell_, ColourRole::kAttention);
    // With the typed text cut at 30 characters, the title stays within the rule for any realistic
    // count.
    const std::string count = std::to_string(towns_.size());
    screen().WriteAt(kTownListTop, kLeft,
                     FrameRow("┌"_cp, "┐"_cp,
                              std::string(more_ ? " the first " : " ") + count +
                                  (towns_.size() == 1 ? " town" : " towns") +
                                  " in the atlas for \"" + typed_.substr(0, 30) + "\" "));
    screen().WriteAt(kTownListBottom - 2, kLeft, FrameRow("├"_cp, "┤"_cp, ""));
    screen().WriteAt(kTownListBottom, kLeft,
                     FrameRow("└"_cp, "┘"_cp,
                              std::string(" ") + std::string("↑↓"_cp) +
                                  " PgUp PgDn choose   ENTER take it   ESC back "));
  }

  void DrawRows() {
    const std::string side = std::string("│"_cp);
    for (int r = 0; r < kRowsShown; ++r) {
      const int i = top_ + r;
      const int row = kFirstRow + r;
      SelectColours(shell_, ColourRole::kAttention);
      screen().WriteAt(row, kLeft, side);
      // Rows past the last town are still written, as blanks, so that a short list also covers the
      // form beneath.
      const bool exists = i < static_cast<int>(towns_.size());
      SelectColours(shell_, i == at_ ? ColourRole::kAccent : ColourRole::kPage);
      screen().Write(FitText(exists ? TownRow(*towns_[static_cast<std::size_t>(i)]) : "", kInner));
      SelectColours(shell_, ColourRole::kAttention);
      screen().Write(side);
    }
    screen().WriteAt(kTownListBottom - 1, kLeft, side);
    SelectColours(shell_, ColourRole::kPage);
    screen().Write(FitText(" " + Detail(*towns_[static_cast<std::size_t>(at_)]), kInner));
    SelectColours(shell_, ColourRole::kAttention);
    screen().Write(side);
    shell_.keys().Present();
  }

  Shell& shell_;
  // Held by reference, so the caller's vector must outlive the list; the typed text is copied.
  const std::vector<const AtlasTown*>& towns_;
  std::string typed_;
  bool more_;
  // Always a valid index, which the reads of towns_[at_] rely on.
  int at_ = 0;
  int top_ = 0;
};

}  // namespace

const AtlasTown* PickTown(Shell& shell, const std::vector<const AtlasTown*>& towns,
                          std::string_view typed, bool more) {
  // An empty list must not reach Run, where the last index would be -1 and the clamp and the
  // detail line would have no town to work with.
  if (towns.empty()) return nullptr;
  return TownList(shell, towns, typed, more).Run();
}

}  // namespace orbidex::rezazeva
