// The holiday editor's screen and every key of its date and line stages.
#include "holidays/holiday_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "holiday_test_kit.h"
#include "menu/dispatcher.h"
#include "platform/cp437.h"
#include "platform/keys.h"

namespace orbidex {
namespace {

using namespace orbidex::literals;
using test::HeadlessShell;
using test::HolidayScript;

// Fridays, Sundays and Saturdays of 2027: no question about past years.
constexpr const char* kThree =
    "270101,New Year's Day\r\n"
    "270404,Easter Sunday/Spring\r\n"
    "271225,Christmas Day/Xmas\r\n"
    "999999,null\r\n";
// One entry on a Saturday, so that day names in its title can be refused and a swap or an edit
// shows in a single line of the saved file.
constexpr const char* kChristmas = "271225,Christmas Day/Xmas\r\n999999,null\r\n";

// The screen table takes a text's size in bytes as its number of cells, so this gives n cells only
// for a glyph that is a single byte.
std::string Repeat(std::string_view glyph, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += glyph;
  return out;
}

// n must not be negative: the cast would turn it into a huge length.
std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// How many times a sound's tones were played.
int Played(const HeadlessShell& hs, const std::vector<test::RecordedTone>& sound) {
  // A match is stepped over as a whole, so runs that overlap count once, and other tones between
  // two runs do not matter. The loop condition keeps the comparison inside the recorded tones. The
  // sound must hold at least one tone, since the step after a match is its length.
  const auto& tones = hs.speaker.tones;
  int count = 0;
  for (std::size_t i = 0; i + sound.size() <= tones.size();) {
    if (std::equal(sound.begin(), sound.end(), tones.begin() + static_cast<std::ptrdiff_t>(i))) {
      ++count;
      i += sound.size();
    } else {
      ++i;
    }
  }
  return count;
}

// One run of the editor on a file, with the keys a test gives it.
struct Session {
  // The members are built before this body runs, hs first because the script is bound to it. A
  // test queues its steps and checks next and calls Run last; whatever the checks capture by
  // reference must stay alive until then.
  Session() { hs.StartLikeTheShell(); }

  void Run(const std::string& file) {
    hs.dir.Write("HOLIDAYS.DAT", file);
    script.Run([this] { HolidayEditor(*hs.shell); });
  }
  // The date field waiting for its first key.
  HolidayScript& AtDate() { return script.EditingAt(5, 9); }
  HolidayScript& AtLine1() { return script.EditingAt(9, 11); }
  HolidayScript& AtLine2() { return script.EditingAt(13, 11); }
  HolidayScript& AtFind() { return script.EditingAt(19, 16); }
  // F3 in the date field and an answer in the save dialogue.
  void Done(bool save) { AtDate().Keys({KeyF3}).AfterDiscard().Keys({save ? KeyEnter : KeyEsc}); }
  // A date typed over the field's text, then ENTER.
  HolidayScript& TypeDate(const std::string& date) {
    // Ctrl-End empties the field, so an empty date given here really enters an empty field.
    return AtDate().Keys({KeyCtrlEnd}).Text(date).Keys({KeyEnter});
  }
  std::string Saved() const { return hs.dir.Read("HOLIDAYS.DAT"); }

  HeadlessShell hs;
  HolidayScript script{hs};
};

TEST(HolidayEditor, TheScreenShowsTheLastEntryOfTheFile) {
  Session s;
  s.AtDate().Check([&s](const Console& c) {
    struct Text {
      int row, column;
      std::string text;
      const char* colours;
    };
    // Neighbouring texts meet without a gap: in row 9 the label and frame fill columns 1 to 10,
    // the field 11 to 52, and the right frame stands in 53. A box that changes its width moves
    // what is to its right.
    const Text texts[] = {
        {1, 1, "Orbidex(tm)        F3  done    F4  sort lines    F5  find text    F6  swap lines",
         "0/2"},
        {2, 1, " Holiday date and title file editor.  Editing file: HOLIDAYS.DAT ", "14/4"},
        {2, 66, Blanks(15), "15/2"},
        {3, 1, Blanks(80), "15/2"},
        {4, 54, " type the date desired or ", "0/2"},
        {5, 54, "  use " + std::string("↑"_cp) + " for previous date ", "0/2"},
        {6, 54, "  use " + std::string("↓"_cp) + " for next date     ", "0/2"},
        {7, 9, "YrMoDa", "0/2"},
        {7, 54, " then press ENTER to edit ", "0/2"},
        {4, 1, std::string("       ┌──────┐ "_cp), "15/2"},
        {5, 1, std::string(" DATE  │"_cp), "15/2"},
        {5, 15, std::string("│ "_cp), "15/2"},
        {6, 1, std::string("       └──────┘ "_cp), "15/2"},
        {8, 1, Blanks(9) + std::string("┌"_cp) + Repeat("─"_cp, 42) + std::string("┐ "_cp), "15/2"},
        {9, 1, std::string(" LINE 1  │"_cp), "15/2"},
        {9, 53, std::string("│ 42 characters maximum"_cp), "15/2"},
        {10, 1, Blanks(9) + std::string("└"_cp) + Repeat("─"_cp, 42) + std::string("┘ "_cp),
         "15/2"},
        {12, 1, Blanks(9) + std::string("┌"_cp) + Repeat("─"_cp, 30) + std::string("┐ "_cp),
         "15/2"},
        {13, 1, std::string(" LINE 2  │"_cp), "15/2"},
        {13, 41, std::string("│ 30 characters maximum"_cp), "15/2"},
        {14, 1, Blanks(9) + std::string("└"_cp) + Repeat("─"_cp, 30) + std::string("┘ "_cp),
         "15/2"},
        {18, 1, Blanks(14) + std::string("┌"_cp) + Repeat("─"_cp, 30) + std::string("┐ "_cp),
         "15/2"},
        {19, 1, std::string(" FIND STRING  │"_cp), "15/2"},
        {19, 46, std::string("│ 30 characters maximum"_cp), "15/2"},
        {20, 1, Blanks(14) + std::string("└"_cp) + Repeat("─"_cp, 30) + std::string("┘ "_cp),
         "15/2"},
        // The entry on screen: the last of the file, a Saturday.
        {5, 9, "271225", "11/1"},
        {5, 17, " Saturday  ", "11/1"},
        {5, 27, "   December 25, 2027" + Blanks(4), "11/1"},
        {9, 11, "Christmas Day" + Blanks(29), "11/1"},
        {13, 11, "Xmas" + Blanks(26), "11/1"},
        {19, 16, Blanks(30), "15/2"},
    };
    for (const Text& t : texts) {
      EXPECT_EQ(c.Text(t.row, t.column, static_cast<int>(t.text.size())), t.text)
          << "row " << t.row << " column " << t.column;
      EXPECT_EQ(s.hs.ColoursAt(t.row, t.column), t.colours)
          << "row " << t.row << " column " << t.column;
    }
  });
  s.Done(false);
  s.Run(kThree);
}

// With no entry in the file the editor stands on the blank slot behind the last one. That slot has
// no date, so the day and the long date beside the field stay blank too, and saving it unchanged
// adds no line.
TEST(HolidayEditor, AnEmptyFileStartsOnTheBlankSlotAndSavesTheEndMarkerOnly) {
  Session s;
  s.AtDate().Check([](const Console& c) {
    EXPECT_EQ(c.Text(5, 9, 6), Blanks(6));
    EXPECT_EQ(c.Text(5, 17, 32), Blanks(32));
    EXPECT_EQ(c.Text(9, 11, 42), Blanks(42));
  });
  s.Done(true);
  s.Run("999999,null\r\n");
  EXPECT_EQ(s.Saved(), "999999,null\r\n");
}

TEST(HolidayEditor, ArrowAndPageKeysStepThroughTheEntriesToTheBlankSlot) {
  Session s;
  // The title is filled up to the field's 42 characters, so remains of a longer title drawn before
  // would not match.
  const auto shows = [&s](const std::string& line1) -> HolidayScript& {
    return s.script.Shows(9, 11, line1 + Blanks(42 - static_cast<int>(line1.size())));
  };
  // Waits for the running total of alarms. A refused step leaves the screen as it was, so the
  // sound is what tells the script that the key was handled.
  const auto alarms = [&s](int n) -> HolidayScript& {
    return s.script.When("alarm " + std::to_string(n),
                         [&s, n](const Console&) { return Played(s.hs, test::AlarmTones()) == n; });
  };
  // The walk starts on the last entry, Christmas. Two steps up reach New Year's Day, and a third
  // has nowhere to go and sounds the alarm; going down, the blank slot follows Christmas and the
  // next step sounds the second alarm.
  s.AtDate().Keys({KeyUp});
  shows("Easter Sunday").Shows(5, 9, "270404").Shows(5, 17, " Sunday    ").Keys({KeyPgUp});
  shows("New Year's Day").Shows(5, 27, "   January 1, 2027").Keys({KeyUp});
  alarms(1).Check([](const Console& c) { EXPECT_EQ(c.Text(5, 9, 6), "270101"); });
  s.AtDate().Keys({KeyDown});
  shows("Easter Sunday").Keys({KeyPgDn});
  shows("Christmas Day").Keys({KeyDown});
  shows("")
      .Shows(5, 9, Blanks(6))
      .Shows(5, 17, Blanks(32))
      .Shows(13, 11, Blanks(30))
      .Keys({KeyPgDn});
  alarms(2).Keys({KeyPgUp});
  shows("Christmas Day").Check([&s](const Console&) {
    EXPECT_EQ(Played(s.hs, test::AlarmTones()), 2);
    EXPECT_EQ(Played(s.hs, test::ClickTones()), 0);
  });
  s.Done(false);
  s.Run(kThree);
}

TEST(HolidayEditor, OtherKeysInTheDateFieldDoNothing) {
  Session s;
  s.AtDate().Keys({KeyEsc, KeyTab, KeyF1, KeyF2, KeyF7, "\x82", KeyUp});
  // Had any of them stepped or sounded, UP would not land on Easter quietly.
  s.script.Shows(9, 11, "Easter Sunday").Check([&s](const Console&) {
    EXPECT_TRUE(s.hs.speaker.tones.empty());
  });
  s.Done(true);
  s.Run(kThree);
  // The entries were already in date order with the end marker last, so a save without changes
  // gives back the same bytes.
  EXPECT_EQ(s.Saved(), kThree);
}

TEST(HolidayEditor, EnterOnATypedDate) {
  struct Case {
    const char* name;
    std::string file;
    std::function<void(Session&)> keys;
    std::string saved;
  };
  // The saved text is in date order whatever order the entries were made in, and the end marker is
  // added where the input had none.
  const std::vector<Case> cases = {
      {"a new date is added after the last entry and opens LINE 1", kThree,
       [](Session& s) {
         s.TypeDate("270704");
         s.AtLine1()
             .Check([](const Console& c) {
               EXPECT_EQ(c.Text(9, 11, 42), Blanks(42));
               EXPECT_EQ(c.Text(5, 17, 11), " Sunday    ");
               EXPECT_EQ(c.Text(5, 27, 24), "   July 4, 2027" + Blanks(9));
             })
             .Text("Independence Day")
             .Keys({KeyEnter});
         s.AtLine2().Keys({KeyEnter});
         // Not in date order until a sort: the step up reaches Christmas.
         s.AtDate().Keys({KeyUp}).Shows(9, 11, "Christmas Day");
       },
       "270101,New Year's Day\r\n270404,Easter Sunday/Spring\r\n270704,Independence Day\r\n"
       "271225,Christmas Day/Xmas\r\n999999,null\r\n"},
      {"a date in the table opens its LINE 1", kThree,
       [](Session& s) {
         s.TypeDate("270404");
         s.AtLine1()
             .Check([](const Console& c) { EXPECT_EQ(c.Text(9, 11, 13), "Easter Sunday"); })
             .Keys({KeyEsc});
       },
       kThree},
      {"of two entries of one date the first opens", "270101,First\r\n270101,Second\r\n",
       [](Session& s) {
         // The screen stands on the last entry, `Second`. ENTER looks the date up from the front
         // of the table, so the text typed next goes into `First`.
         s.AtDate().Keys({KeyEnter});
         s.AtLine1().Keys({KeyCtrlEnd}).Text("One").Keys({KeyEnter});
         s.AtLine2().Keys({KeyEnter});
       },
       "270101,One\r\n270101,Second\r\n999999,null\r\n"},
      {"an empty date opens the blank slot, whose text is not saved", kThree,
       [](Session& s) {
         // The blank slot lies behind the entries, and a save writes the entries alone.
         s.TypeDate("");
         s.AtLine1()
             .Check([](const Console& c) { EXPECT_EQ(c.Text(9, 11, 42), Blanks(42)); })
             .Text("Draft")
             .Keys({KeyEnter});
         s.AtLine2().Keys({KeyEnter});
       },
       kThree},
      {"unless the blank slot is given a date later", kThree,
       [](Session& s) {
         s.TypeDate("");
         s.AtLine1().Text("Draft").Keys({KeyEnter});
         s.AtLine2().Keys({KeyEnter});
         // No entry has this date, so the blank slot becomes its entry and brings along the text
         // it was given before.
         s.TypeDate("270202");
         s.AtLine1()
             .Check([](const Console& c) { EXPECT_EQ(c.Text(9, 11, 5), "Draft"); })
             .Keys({KeyEnter});
         s.AtLine2().Keys({KeyEnter});
       },
       "270101,New Year's Day\r\n270202,Draft\r\n270404,Easter Sunday/Spring\r\n"
       "271225,Christmas Day/Xmas\r\n999999,null\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    c.keys(s);
    s.Done(true);
    s.Run(c.file);
    EXPECT_EQ(s.Saved(), c.saved);
  }
}

TEST(HolidayEditor, KeysOfTheLineStage) {
  struct Case {
    const char* name;
    std::function<void(Session&)> keys;  // from LINE 1 of Christmas
    std::string saved;                   // the Christmas line of the saved file
    // Set where the case's own keys already lead to the save dialogue, so that the loop adds the
    // answer alone and not another F3.
    bool endsInF3 = false;
  };
  const std::vector<Case> cases = {
      {"ENTER takes LINE 1 to LINE 2 and LINE 2 to the date",
       [](Session& s) {
         s.AtLine1().Keys({KeyEnter});
         s.AtLine2().Keys({KeyEnter});
       },
       "271225,Christmas Day/Xmas\r\n"},
      {"new texts in both lines",
       [](Session& s) {
         s.AtLine1().Keys({KeyCtrlEnd}).Text("Noel").Keys({KeyEnter});
         s.AtLine2().Keys({KeyCtrlEnd}).Text("Yule").Keys({KeyEnter});
       },
       "271225,Noel/Yule\r\n"},
      {"ESC in LINE 1 drops its changes", [](Session& s) { s.AtLine1().Text("zz").Keys({KeyEsc}); },
       "271225,Christmas Day/Xmas\r\n"},
      {"ESC in LINE 2 drops only LINE 2's",
       [](Session& s) {
         s.AtLine1().Keys({KeyCtrlEnd}).Text("Noel").Keys({KeyEnter});
         s.AtLine2().Text("zz").Keys({KeyEsc});
       },
       "271225,Noel/Xmas\r\n"},
      {"UP in LINE 1 keeps its text and does not step",
       [](Session& s) {
         // Leaving with an arrow key stores the text like ENTER. The date field opens next without
         // a step: with a single entry in the table, a step up would have sounded the alarm.
         s.AtLine1().Keys({KeyCtrlEnd}).Text("Noel").Keys({KeyUp});
         s.AtDate().Check([&s](const Console&) { EXPECT_EQ(Played(s.hs, test::AlarmTones()), 0); });
       },
       "271225,Noel/Xmas\r\n"},
      {"PgDn in LINE 2 keeps its text and does not step",
       [](Session& s) {
         s.AtLine1().Keys({KeyEnter});
         s.AtLine2().Keys({KeyCtrlEnd}).Text("Yule").Keys({KeyPgDn});
         s.AtDate().Check([](const Console& c) { EXPECT_EQ(c.Text(5, 9, 6), "271225"); });
       },
       "271225,Christmas Day/Yule\r\n"},
      {"F6 ending LINE 1 swaps after taking the text",
       [](Session& s) { s.AtLine1().Keys({KeyCtrlEnd}).Text("Noel").Keys({KeyF6}); },
       "271225,Xmas/Noel\r\n"},
      {"F6 ending LINE 2 is ignored",
       [](Session& s) {
         // The text is stored but the key goes no further; a swap would have saved Yule/Christmas
         // Day.
         s.AtLine1().Keys({KeyEnter});
         s.AtLine2().Keys({KeyCtrlEnd}).Text("Yule").Keys({KeyF6});
       },
       "271225,Christmas Day/Yule\r\n"},
      {"F5 ending LINE 1 finds after taking the text",
       [](Session& s) {
         s.AtLine1().Keys({KeyCtrlEnd}).Text("Noel").Keys({KeyF5});
         s.AtFind().Text("xmas").Keys({KeyEnter});
         s.script.Shows(21, 16, "  FOUND  ");
       },
       "271225,Noel/Xmas\r\n"},
      {"F5 ending LINE 2 is ignored",
       [](Session& s) {
         s.AtLine1().Keys({KeyEnter});
         s.AtLine2().Keys({KeyF5});
       },
       "271225,Christmas Day/Xmas\r\n"},
      {"F3 ending LINE 1 saves with its text",
       [](Session& s) { s.AtLine1().Keys({KeyCtrlEnd}).Text("Noel").Keys({KeyF3}); },
       "271225,Noel/Xmas\r\n", true},
      {"F3 ending LINE 2 saves with its text",
       [](Session& s) {
         s.AtLine1().Keys({KeyEnter});
         s.AtLine2().Keys({KeyCtrlEnd}).Text("Yule").Keys({KeyF3});
       },
       "271225,Christmas Day/Yule\r\n", true},
      {"F3 in the find field opened from LINE 1 saves",
       [](Session& s) {
         s.AtLine1().Keys({KeyF5});
         s.AtFind().Keys({KeyF3});
       },
       "271225,Christmas Day/Xmas\r\n", true},
      {"F3 in the find field opened from the date field does not",
       [](Session& s) {
         // ESC first returns to the date field. A find begun there swallows the F3, and the one
         // that saves is sent by Done.
         s.AtLine1().Keys({KeyEsc});
         s.AtDate().Keys({KeyF5});
         s.AtFind().Keys({KeyF3});
       },
       "271225,Christmas Day/Xmas\r\n"},
      {"an entry with both lines cleared is left out",
       [](Session& s) {
         // Nothing is left to write but the date, so the line is dropped and the end marker stands
         // alone.
         s.AtLine1().Keys({KeyCtrlEnd, KeyEnter});
         s.AtLine2().Keys({KeyCtrlEnd, KeyEnter});
       },
       ""},
      {"LINE 2 alone is written without a slash",
       [](Session& s) {
         s.AtLine1().Keys({KeyCtrlEnd, KeyEnter});
         s.AtLine2().Keys({KeyEnter});
       },
       "271225,Xmas\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.AtDate().Keys({KeyEnter});
    c.keys(s);
    if (c.endsInF3)
      s.script.AfterDiscard().Keys({KeyEnter});
    else
      s.Done(true);
    s.Run(kChristmas);
    EXPECT_EQ(s.Saved(), c.saved + "999999,null\r\n");
  }
}

TEST(HolidayEditor, TitleLinesAreCheckedAgainstTheDate) {
  Session s;
  const std::string cleared = Blanks(70);
  s.AtDate().Keys({KeyEnter});
  s.AtLine1().Keys({KeyEnd}).Text("/Eve").Keys({KeyEnter});
  s.script.Shows(11, 11, "must not contain slash (/)").Check([&s](const Console&) {
    EXPECT_EQ(s.hs.ColoursAt(11, 11), "14/4");
  });
  // Edited again from the text that was refused.
  s.AtLine1()
      .Check([](const Console& c) { EXPECT_EQ(c.Text(9, 11, 18), "Christmas Day/Eve "); })
      .Keys({KeyEnd, KeyBackspace, KeyBackspace, KeyBackspace, KeyBackspace, KeyEnter});
  s.AtLine2()
      .Check([&s, cleared](const Console& c) {
        EXPECT_EQ(c.Text(11, 11, 70), cleared);
        EXPECT_EQ(s.hs.ColoursAt(11, 11), "15/2");
      })
      .Keys({KeyCtrlEnd})
      .Text("Sunday brunch")
      .Keys({KeyEnter});
  // Christmas 2027 is a Saturday, so a title naming another day is refused.
  s.script.Shows(15, 11, "title contains `SUNDAY' but day is not SUNDAY");
  // Typed text is inserted at the start of the field: `Monday, Sunday brunch` names two days that
  // do not fit, and the messages stand side by side in that order. The first has 45 characters,
  // which leaves 25 of the row's 70 for the second.
  s.AtLine2().Text("Monday, ").Keys({KeyEnter});
  // Messages that would run past the row are cut at its end; the LINE 2
  // box below LINE 1 is never written over.
  s.script.Shows(15, 11,
                 "title contains `MONDAY' but day is not MONDAY" +
                     std::string("title contains `SUNDAY' but day is not SUNDAY").substr(0, 25));
  s.AtLine2()
      .Check([](const Console& c) { EXPECT_EQ(c.Text(16, 1, 80), Blanks(80)); })
      .Keys({KeyEsc});
  s.AtDate().Check([cleared](const Console& c) { EXPECT_EQ(c.Text(15, 11, 70), cleared); });
  s.Done(true);
  s.Run(kChristmas);
  EXPECT_EQ(s.Saved(), kChristmas);
}

TEST(HolidayEditor, DaylightSavingIsRefusedOffASunday) {
  Session s;
  s.TypeDate("271107");  // a Sunday
  s.AtLine1().Text("Daylight saving time ends").Keys({KeyEnter});
  s.AtLine2().Keys({KeyEnter});
  // The day before, a Saturday. The date has been added by the time its title is refused.
  s.TypeDate("271106");
  s.AtLine1().Text("Daylight saving time ends").Keys({KeyEnter});
  s.script.Shows(11, 11, "daylight saving time must be a Sunday");
  s.AtLine1().Keys({KeyEsc});
  s.Done(true);
  s.Run(kChristmas);
  // 271106 was left with both lines empty and is not written.
  EXPECT_EQ(s.Saved(),
            "271107,Daylight saving time ends\r\n271225,Christmas Day/Xmas\r\n999999,null\r\n");
}

TEST(HolidayEditor, SwapExchangesTheLinesOrSaysWhyNot) {
  {
    Session s;
    s.AtDate().Keys({KeyF6});
    s.script.Shows(9, 11, "Xmas" + Blanks(38)).Shows(13, 11, "Christmas Day" + Blanks(17));
    s.Done(true);
    s.Run(kChristmas);
    EXPECT_EQ(s.Saved(), "271225,Xmas/Christmas Day\r\n999999,null\r\n");
  }
  {
    Session s;  // thirty characters still fit into LINE 2
    s.AtDate().Keys({KeyF6});
    s.script.Shows(13, 11, "Thirty characters in this line");
    s.Done(true);
    s.Run("271225,Thirty characters in this line/x\r\n");
    EXPECT_EQ(s.Saved(), "271225,x/Thirty characters in this line\r\n999999,null\r\n");
  }
  {
    Session s;
    const std::string refused =
        "Cannot swap, LINE 1 is too long to fit into LINE2.     Press ENTER. ";
    s.AtDate().Keys({KeyF6});
    // The message waits for ENTER. The two other keys are answered with clicks, two for each,
    // which makes the four counted below; ENTER itself is silent.
    s.script.Shows(25, 1, refused)
        .Check([&s](const Console&) { EXPECT_EQ(s.hs.ColoursAt(25, 1), "0/2"); })
        .Keys({"x", KeyEsc, KeyEnter});
    // The date on screen is the one the field gave back: LINE 1 opens.
    s.AtLine1()
        .Check([&s](const Console&) { EXPECT_EQ(Played(s.hs, test::ClickTones()), 4); })
        .Keys({KeyEsc});
    s.Done(false);
    s.Run("271225,A title that is longer than thirty/short\r\n");
  }
}

TEST(HolidayEditor, FindGoesForwardAndWrapsRound) {
  Session s;
  // F5 in the date field. A find that ends with ENTER while the entry on
  // screen still has the date of the field opens that entry's LINE 1.
  const auto find = [&s](std::vector<std::string_view> keys, const std::string& line1,
                         const char* result, bool opensLine1 = false) {
    s.AtDate().Keys({KeyF5});
    s.AtFind();
    for (std::string_view k : keys) s.script.Keys({k});
    s.script.Shows(21, 16, result).Shows(9, 11, line1);
    if (opensLine1) s.AtLine1().Keys({KeyEsc});
  };
  // A text in the blank slot is found only when no entry has it.
  s.TypeDate("");
  // The blank slot comes right after Christmas, where the search will start, yet it must not be
  // the first hit.
  s.AtLine1().Text("Draft day").Keys({KeyEnter});
  s.AtLine2().Keys({KeyEnter});
  s.AtDate().Keys({KeyUp});
  find({"d", "a", "y", KeyEnter}, "New Year's Day", "  FOUND  ");
  // The text typed in lower case is kept in upper case, and it matches titles in mixed case.
  s.script.Shows(19, 16, "DAY ");
  find({KeyEnter}, "Easter Sunday", "  FOUND  ");  // the text remembered, upper case
  find({KeyEnter}, "Christmas Day", "  FOUND  ");
  find({KeyEnter}, "New Year's Day", "  FOUND  ");
  find({KeyCtrlEnd, "z", "z", "z", KeyEnter}, "New Year's Day", "NOT FOUND", true);
  // An empty find does nothing and leaves the last result.
  find({KeyEsc}, "New Year's Day", "NOT FOUND");
  s.script.Shows(19, 16, "ZZZ ");
  find({KeyCtrlEnd, KeyEnter}, "New Year's Day", "NOT FOUND", true);
  // Across the end of LINE 1 and the start of LINE 2.
  find({KeyCtrlEnd, "Y", "S", "P", KeyEnter}, "Easter Sunday", "  FOUND  ");
  // The entry on screen is found last.
  find({KeyCtrlEnd, "e", "a", "s", "t", "e", "r", KeyEnter}, "Easter Sunday", "  FOUND  ", true);
  s.Done(false);
  s.Run(kThree);
}

TEST(HolidayEditor, F4SortsAndTheSlotNumberStays) {
  {
    Session s;
    s.AtDate()
        .Check([](const Console& c) { EXPECT_EQ(c.Text(9, 11, 7), "Earlier"); })
        .Keys({KeyF4});
    // The editor stays in the second slot. Sorting moves the 2028 entry there, so the screen
    // changes although the slot does not.
    s.script.Shows(9, 11, "Later  ");
    s.Done(false);
    s.Run("280101,Later\r\n270101,Earlier\r\n");
  }
  {
    Session s;
    s.AtDate().Keys({KeyEnter});
    // The new title must be stored before the sort, or it would land on the entry that has moved
    // into the slot.
    s.AtLine1().Keys({KeyCtrlEnd}).Text("Earliest").Keys({KeyF4});
    s.script.Shows(9, 11, "Later   ");
    s.Done(true);
    s.Run("280101,Later\r\n270101,Earlier\r\n");
    EXPECT_EQ(s.Saved(), "270101,Earliest\r\n280101,Later\r\n999999,null\r\n");
  }
  {
    Session s;  // F4 ending LINE 2 is ignored: the entry above is still the later one
    s.AtDate().Keys({KeyEnter});
    s.AtLine1().Keys({KeyEnter});
    s.AtLine2().Keys({KeyF4});
    s.AtDate().Keys({KeyUp});
    s.script.Shows(9, 11, "Later  ");
    s.Done(false);
    s.Run("280101,Later\r\n270101,Earlier\r\n");
  }
}

TEST(HolidayEditor, DatesThatCannotBeAddedAreRefused) {
  struct Case {
    const char* name;
    std::string file;
    std::string date;
    std::string message;
    // Played once with the message: a full table and a date that can never be used sound
    // different.
    std::vector<test::RecordedTone> sound;
  };
  // 999 entries with one date between them. A save must keep such entries in their order for the
  // file to come back byte for byte.
  std::string full;
  for (int i = 1; i <= 999; ++i) full += "270101,Entry " + std::to_string(i) + "\r\n";
  full += "999999,null\r\n";
  const std::vector<Case> cases = {
      {"a full table", full, "270202",
       "No room for another date: the editor holds 999.     Press ENTER. ", test::AttentionTones()},
      {"the end marker's date", kChristmas, "999999",
       "999999 marks the end of HOLIDAYS.DAT and cannot be a date.     Press ENTER. ",
       test::AlarmTones()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.TypeDate(c.date);
    s.script.Shows(25, 1, c.message)
        .Check([&s, &c](const Console&) { EXPECT_EQ(Played(s.hs, c.sound), 1); })
        .Keys({" ", KeyEnter});
    s.AtDate().Check([&s](const Console& screen) {
      EXPECT_NE(screen.Text(9, 11, 42), Blanks(42));  // still on the last entry
      EXPECT_EQ(Played(s.hs, test::ClickTones()), 2);
    });
    s.Done(true);
    s.Run(c.file);
    EXPECT_EQ(s.Saved(), c.file);
  }
}

TEST(HolidayEditor, EscInTheSaveDialogueLeavesTheFileAsItWas) {
  Session s;
  s.AtDate().Keys({KeyEnter});
  s.AtLine1().Keys({KeyCtrlEnd}).Text("Noel").Keys({KeyEnter});
  s.AtLine2().Keys({KeyEnter});
  s.TypeDate("270101");
  s.AtLine1().Text("Changed").Keys({KeyEnter});
  s.AtLine2().Keys({KeyEnter});
  s.Done(false);
  // Out of order and without an end marker: a save would have changed both, so equal bytes show
  // that nothing was written.
  const std::string unsorted = "280101,Later\r\n271225,Christmas Day/Xmas\r\n";
  s.Run(unsorted);
  EXPECT_EQ(s.Saved(), unsorted);
}

TEST(HolidayEditor, TheMenuItemRunsTheEditor) {
  HeadlessShell hs;
  hs.StartLikeTheShell();
  // Nothing writes HOLIDAYS.DAT here. That makes the editor stop at the trouble box after one key,
  // and the words of that box show which item was run.
  hs.shell->state.CurrentMenu = 4;
  hs.shell->state.CurrentItem = 6;
  hs.script().WhenRowShows(25, " Press ENTER to go ").Type(KeyEnter);
  DispatchItem(*hs.shell);
  EXPECT_TRUE(hs.script().Finished());
  EXPECT_EQ(hs.screen().Text(9, 13, 34), "update HOLIDAYS.DAT holidays file,");
  EXPECT_EQ(hs.shell->state.CurrentItem, 6);
}

}  // namespace
}  // namespace orbidex
