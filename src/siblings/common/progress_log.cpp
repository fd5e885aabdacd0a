/*
 * Shows a running list of names with their outcomes in a scrolling area. Start sets up the screen
 * and must come first; Begin opens an entry, Say and Problem extend it from wherever the cursor
 * stands, and Finish releases the scroll area. The cursor position carries the layout from one
 * call to the next.
 */
#include "siblings/common/progress_log.h"

#include "siblings/common/sibling_screen.h"
#include "ui/colours.h"
#include "ui/sounds.h"
#include "ui/texts.h"

namespace orbidex::siblings {

namespace {

// The lines scroll between the heading and the summary row.
constexpr int kLogTop = 4;
constexpr int kLogBottom = 23;

// Writes from the cursor on, breaking between words at the right edge and
// going on under the text column.
void WriteWrapped(Console& screen, std::string_view text) {
  constexpr int kIndent = ProgressLog::kNameWidth;
  while (!text.empty()) {
    if (screen.PendingWrap()) {
      screen.NewLine();
      screen.Write(std::string(kIndent, ' '));
    }
    // Counts the cursor's own cell, so room is 1 in the last column.
    const auto room = static_cast<std::size_t>(kColumns - screen.Column() + 1);
    if (text.size() <= room) {
      screen.Write(text);
      return;
    }
    // The search includes index room, so a word that exactly fills the row stays whole: with room
    // 5, "hello world" is cut at 5. A word too long for the row is split at the edge.
    std::size_t cut = text.rfind(' ', room);
    if (cut == std::string_view::npos || cut == 0) cut = room;
    screen.Write(text.substr(0, cut));
    screen.NewLine();
    screen.Write(std::string(kIndent, ' '));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
}

}  // namespace

void ProgressLog::Start(std::string_view heading) {
  ShowBusyBanner(shell_);
  SelectColours(shell_, ColourRole::kNormal);
  Console& screen = shell_.screen();
  screen.WriteAt(3, 1, heading);
  screen.SetScrollArea(kLogTop, kLogBottom);  // the cursor goes to its top
  started_ = false;
  shell_.keys().Present();
}

void ProgressLog::Begin(std::string_view name, std::string_view text) {
  Console& screen = shell_.screen();
  SelectColours(shell_, ColourRole::kNormal);
  // The first entry uses the top row, where Start left the cursor; a new line here would leave
  // that row empty.
  if (started_) screen.NewLine();
  started_ = true;
  screen.Write(FitText(name, kNameWidth));
  WriteWrapped(screen, text);
  shell_.keys().Present();
}

void ProgressLog::Say(std::string_view text) {
  SelectColours(shell_, ColourRole::kNormal);
  WriteWrapped(shell_.screen(), text);
  shell_.keys().Present();
}

void ProgressLog::Problem(std::string_view reason) {
  Console& screen = shell_.screen();
  // Separates the reason from text already in the entry; right after the name column no blank is
  // needed.
  if (screen.Column() > kNameWidth + 1) WriteWrapped(screen, " ");
  SelectColours(shell_, ColourRole::kAttention);
  WriteWrapped(screen, reason);
  SelectColours(shell_, ColourRole::kNormal);
  shell_.keys().Present();
}

void ProgressLog::Finish(bool allWell, std::string_view summary) {
  Console& screen = shell_.screen();
  screen.ResetScrollArea();
  shell_.keys().Pump();
  if (allWell) {
    shell_.keys().Present();
    AttentionBeep(shell_);
    return;
  }
  SelectColours(shell_, ColourRole::kAttention);
  screen.WriteAt(1, 21, FitText("  finished: see the reasons below", WorkingBanner.size()));
  DrawKeyHelp(shell_, kRows, " " + std::string(summary) + "   Press any key. ");
  screen.ShowCursor(false);
  AttentionBeep(shell_);
  // Keys typed during the run are dropped, or one of them would end the wait before the reasons
  // could be read.
  shell_.keys().DiscardWaiting();
  shell_.keys().WaitKey();
}

// A second capital marks an abbreviation and keeps the text as it is: "Disk full" becomes "disk
// full", but "UTC offset" stays.
std::string LowerFirst(std::string text) {
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' &&
      !(text.size() > 1 && text[1] >= 'A' && text[1] <= 'Z'))
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

}  // namespace orbidex::siblings
