// The planner picker: its screen to the cell, the annotation from the natal
// files, every key with its sound, and the typed pattern.
#include "planners/planner_picker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "support/headless.h"
#include "ui/colours.h"
#include "ui/texts.h"

namespace orbidex {
namespace {

using namespace orbidex::literals;
using test::HeadlessShell;
using test::RecordedTone;

// The title is 37 characters long and is expected at column 44, so it ends exactly in column 80.
const std::string kTitle = " mark filenames of planners to print ";
// Easy to mix up: kMark is the sign of an entry chosen for printing and stands in column 3, while
// kMarker is the cursor in column 1.
const std::string kMark(PointerGlyph);
const std::string kMarker(MarkerGlyph);

// The speaker records single tones, so the sounds a run should make are strung together into one
// flat list, in the order of the keys.
std::vector<RecordedTone> Tones(std::initializer_list<std::vector<RecordedTone>> sounds) {
  std::vector<RecordedTone> all;
  for (const auto& sound : sounds) all.insert(all.end(), sound.begin(), sound.end());
  return all;
}

std::string ListingLine(const std::string& name) {
  return "  307840  Stored   307840   0%  12-20-26  22:29  7b0f1e2a  " + name + "\r\n";
}

// A row: the texts placed at their columns, blanks elsewhere.
std::string Row(std::initializer_list<std::pair<int, std::string>> parts) {
  // Columns count from 1, so column 5 is index 4. A text replaces exactly as many bytes as it has,
  // which keeps the row at full width as long as the text fits and each cell is one byte; box and
  // shade characters therefore go through _cp.
  std::string row(kColumns, ' ');
  for (const auto& [column, text] : parts)
    row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  return row;
}

// Runs the picker from start to end against a scripted keyboard and an archiver played by the
// handler. Planners, natal files and keys must all be set up before Run, which returns only once
// the picker has ended.
struct PickerRun {
  PickerRun() {
    ApplyColourScheme(shell);
    hs.commands.onRun = [this](const Command& c) {
      // The pattern is the last argument of the listing command. It is only noted, never applied:
      // each listing holds all the planners, so a test sees which pattern was asked for and not a
      // shorter table.
      patterns.push_back(c.arguments.back());
      std::string listing;
      for (const std::string& name : planners) listing += ListingLine(name);
      hs.dir.Write(c.outputFile, listing);
      return 0;
    };
  }
  // The person's name is the first line of the natal file, the one shown beside the planner. The
  // second line is filler that must not show.
  void Natal(const std::string& base, const std::string& person) {
    hs.dir.Write(base + ".NAT", person + "\r\nlongitudes follow\r\n");
  }
  // n planners P1.B01, P2.B01, ... with natal files, listed in that order.
  void Numbered(int n) {
    for (int i = 1; i <= n; ++i) {
      // Padded to two digits so that sorting by name keeps the number order; without the zero P10
      // would come before P2.
      const std::string base = "P" + std::string(i < 10 ? "0" : "") + std::to_string(i);
      planners.push_back(base + ".B01");
      Natal(base, "Person " + std::to_string(i));
    }
  }
  void Keys(std::initializer_list<std::string> keys) {
    for (const std::string& key : keys) hs.script().Type(key);
  }
  void Run(std::string startPattern = "*.*") {
    pattern = std::move(startPattern);
    // The pattern is handed over as a member because the picker writes a newly typed one back into
    // it.
    PlannerPicker(shell, pattern, kTitle);
    // Keys left over mean that the picker ended earlier than the script expected.
    EXPECT_TRUE(hs.script().Finished());
  }
  std::string Mark(int slot) const {
    return shell.fileNames.marks[static_cast<std::size_t>(slot)];
  }
  int MarkerRow() {
    // The list takes rows 7 to 24, which is 18 entries to a page. The result is 0 when the marker
    // is in none of them, as while a pattern is being typed.
    for (int r = 7; r <= 24; ++r)
      if (hs.screen().Text(r, 1, 1) == kMarker) return r;
    return 0;
  }

  HeadlessShell hs;
  Shell& shell = *hs.shell;
  std::vector<std::string> planners;
  std::vector<std::string> patterns;
  std::string pattern;
};

TEST(PlannerPicker, ShowsTheSortedPlannersAnnotatedFromTheirNatalFiles) {
  PickerRun run;
  // Neither sorted nor all in capitals, so both have to be put right on the screen. SMITH gets no
  // natal file and must come out with a question mark.
  run.planners = {"zed.w13", "SMITH.B07", "ANNA.P00"};
  run.Natal("ANNA", "Anna Lindqvist");
  run.Natal("ZED", "Zed Zephyr with a name that runs on past the size column");
  run.Keys({KeyEsc});
  run.Run();

  const Console& c = run.hs.screen();
  EXPECT_EQ(c.Text(4), Row({{44, kTitle}}));
  EXPECT_EQ(c.Text(5),
            "  " + kMark +
                " filename      person's name                             size      month     ");
  EXPECT_EQ(c.Text(6), Row({{4, std::string("░░░░░░░░░░░░"_cp)},
                            {21, "(use wildcard characters `*' and `?' for selective listing)"}}));
  EXPECT_EQ(c.Text(7), Row({{1, std::string(MarkerGlyph)},
                            {5, "ANNA    .P00  Anna Lindqvist"},
                            {61, "Pocket"},
                            {71, "Yearly"}}));
  // An entry without a natal file starts in column 4, one to the left of the annotated names in
  // column 5.
  EXPECT_EQ(c.Text(8), Row({{2, "? SMITH   .B07  not a planner file"}}));
  // The name starts in column 19 and is cut after 42 characters, at column 60, so that it never
  // runs into the size at 61. Month 13 does not exist and leaves its column blank.
  EXPECT_EQ(c.Text(9),
            Row({{5, "ZED     .W13  Zed Zephyr with a name that runs on past t"}, {61, "Wallet"}}));
  EXPECT_EQ(c.Text(10), Row({}));
  EXPECT_EQ(c.Text(25), Row({{1, std::string(GlyphUpDown)},
                             {3, " use arrow keys or type a file name "},
                             {40, " press ENTER to mark/unmark "},
                             {69, " ESC: do it "}}));
  EXPECT_EQ(c.Text(14, 41, 1), " ");  // annotated: no box

  // Row and column, then text colour over background.
  const std::pair<std::pair<int, int>, std::string> colours[] = {
      {{4, 1}, "14/4"},  {{5, 1}, "11/1"},   {{5, 80}, "11/1"}, {{6, 1}, "14/4"},
      {{6, 16}, "14/4"}, {{6, 17}, "7/0"},   {{7, 1}, "14/4"},  {{7, 2}, "15/1"},
      {{7, 61}, "15/1"}, {{24, 80}, "15/1"}, {{25, 1}, "14/4"}, {{25, 69}, "14/4"},
  };
  for (const auto& [at, expected] : colours)
    EXPECT_EQ(run.hs.ColoursAt(at.first, at.second), expected) << at.first << "," << at.second;
  EXPECT_EQ(run.Mark(1), " ");
  EXPECT_EQ(run.Mark(2), "?");
  EXPECT_EQ(run.patterns, std::vector<std::string>{"*.*"});
  // The scroll region must be the whole screen again when the picker returns.
  EXPECT_EQ(c.ScrollTop(), 1);
  EXPECT_EQ(c.ScrollBottom(), 25);
  EXPECT_EQ(run.hs.speaker.tones, test::AttentionTones());
}

TEST(PlannerPicker, APageWithoutNatalFilesExplainsTheQuestionMarks) {
  PickerRun run;
  run.planners = {"SMITH.B07", "JONES.W03"};
  run.Keys({KeyEsc});
  run.Run();
  const Console& c = run.hs.screen();
  // With no annotated planner on the page a box explains why. It covers columns 41 to 77, and the
  // check of columns 78 to 80 shows that nothing is drawn beyond it.
  EXPECT_EQ(c.Text(14, 41, 37), "┌───────────────────────────────────┐"_cp);
  EXPECT_EQ(c.Text(15, 41, 37), "│ All files are marked with `?' but │"_cp);
  EXPECT_EQ(c.Text(19, 41, 37), "│ still be used to print planners.  │"_cp);
  EXPECT_EQ(c.Text(20, 41, 37), "└───────────────────────────────────┘"_cp);
  EXPECT_EQ(c.Text(20, 78, 3), "   ");
  EXPECT_EQ(run.hs.ColoursAt(17, 41), "7/0");
  EXPECT_EQ(run.Mark(1), "?");
  EXPECT_EQ(run.Mark(2), "?");
}

TEST(PlannerPicker, AnArchiveWithoutPlannersEndsInTheTroubleBox) {
  PickerRun run;
  // No Esc is scripted: with nothing to pick from, answering the message is enough to end the
  // picker.
  run.hs.script().WhenRowShows(9, "I tried to find planners to print but").Type(KeyEnter);
  run.Run();
  EXPECT_EQ(run.shell.fileNames.count, 0);
  EXPECT_FALSE(run.hs.dir.Exists("PLANNERS.DIR"));
}

TEST(PlannerPicker, OnePageOf18StopsTheMarkerAtItsFoot) {
  PickerRun run;
  run.Numbered(18);
  // Seventeen steps down take the marker from row 7 to row 24, the foot of the page.
  for (int i = 0; i < 17; ++i) run.Keys({KeyDown});
  run.Keys({KeyDown, KeyPgDn, KeyUp, KeyHome, KeyUp, KeyPgUp, KeyEsc});
  run.Run();
  const auto click = test::ClickTones();
  const auto alarm = test::AlarmTones();
  const auto beep = test::AttentionTones();
  std::vector<RecordedTone> expected;
  for (int i = 0; i < 17; ++i) expected = Tones({expected, click});
  // At the foot, Down and PgDn sound the alarm because there is no second page. Up clicks, Home
  // goes to the first row with the attention tones, Up and PgUp there raise the alarm again, and
  // Esc ends with the attention tones.
  EXPECT_EQ(run.hs.speaker.tones, Tones({expected, alarm, alarm, click, beep, alarm, alarm, beep}));
  EXPECT_EQ(run.MarkerRow(), 7);
}

TEST(PlannerPicker, NineteenPlannersMakeASecondPageOfOne) {
  PickerRun run;
  run.Numbered(19);
  // The conditions below assign as they compare: they hold back the next key until the screen is
  // right, and the flag keeps the result for the checks after the run.
  bool firstPageFoot = false;
  bool secondPage = false;
  test::ScriptedKeys& script = run.hs.script();
  // The first PgDn only moves the marker to the foot of the page; the second turns the page. The
  // marker then stays on row 24, where the second page has no entry, so the Enter that follows has
  // nothing to mark.
  script.Type(KeyPgDn)
      .When([&](const Console& c) { return firstPageFoot = c.Text(24, 1, 1) == MarkerGlyph; })
      .Type(KeyPgDn)
      .When([&](const Console& c) {
        return secondPage = c.Text(7, 5, 8) == "P19     " && c.Text(8) == Row({}) &&
                            c.Text(24, 1, 1) == MarkerGlyph;
      })
      .Type(KeyEnter)
      .Type(KeyPgUp)
      .Type(KeyUp)
      .Type(KeyEsc);
  run.Run();
  EXPECT_TRUE(firstPageFoot);
  EXPECT_TRUE(secondPage);
  EXPECT_EQ(run.shell.fileNames.count, 19);
  // Enter on the empty row must not have marked any planner, least of all the one that stood on
  // that row a page earlier.
  for (int i = 1; i <= 19; ++i) EXPECT_EQ(run.Mark(i), " ") << i;
  // Up from the second page's first row: the first page, marker at its foot.
  EXPECT_EQ(run.hs.screen().Text(7, 5, 8), "P01     ");
  EXPECT_EQ(run.MarkerRow(), 24);
  const auto click = test::ClickTones();
  EXPECT_EQ(run.hs.speaker.tones,
            Tones({click, click, test::AttentionTones(), click, click, test::AttentionTones()}));
}

TEST(PlannerPicker, EnterMarksAndUnmarksTheEntryUnderTheMarker) {
  PickerRun run;
  run.Numbered(3);
  bool markedShown = false;
  test::ScriptedKeys& script = run.hs.script();
  script.Type(KeyDown).Type(KeyEnter).When([&](const Console& c) {
    // Column 1 holds the marker, column 2 the question mark or a blank, and column 3 the mark.
    return markedShown =
               c.Text(8, 1, 3) == kMarker + " " + kMark && run.hs.ColoursAt(8, 3) == "14/1";
  });
  script.Type(KeyDown).Type(KeyEnter).Type(KeyEnter).Type(KeyEsc);
  run.Run();
  EXPECT_TRUE(markedShown);
  EXPECT_EQ(run.Mark(1), " ");
  // Slot 3 was marked and unmarked again, so only slot 2 keeps its mark.
  EXPECT_EQ(run.Mark(2), kMark);
  EXPECT_EQ(run.Mark(3), " ");
  EXPECT_EQ(run.hs.screen().Text(9, 1, 3), kMarker + "  ");
}

TEST(PlannerPicker, AMarkedEntryWithoutNatalFileKeepsItsMarkWhenThePageComesBack) {
  PickerRun run;
  run.Numbered(19);
  // Numbered gives every planner a natal file, so this one is taken away to leave an entry that is
  // both unannotated and marked.
  std::filesystem::remove(run.hs.dir.path() / "P01.NAT");
  run.Keys({KeyEnter, KeyPgDn, KeyPgDn, KeyPgUp, KeyUp, KeyEsc});
  run.Run();
  // A slot's single mark field holds "?" for an unannotated entry until Enter replaces it. Drawing
  // the page a second time finds the natal file missing again and must not put the "?" back over
  // the user's mark.
  EXPECT_EQ(run.Mark(1), kMark);
  EXPECT_EQ(run.hs.screen().Text(7, 1, 35), " ?" + kMark + "P01     .B01  not a planner file");
  EXPECT_EQ(run.hs.ColoursAt(7, 3), "14/1");
}

TEST(PlannerPicker, ATypedNameListsTheArchiveAgain) {
  struct Case {
    std::vector<std::string> keys;
    std::string pattern;  // the second listing's
  };
  // Small letters become capitals, and a name without an extension gets ".*". The field takes
  // twelve characters, so the thirteenth question mark is lost. A name without any wildcard, such
  // as smith, lists everything.
  const Case cases[] = {
      {{"s", "m", "*", KeyEnter}, "SM*.*"},
      {{"S", "M", "*", ".", "B", "*", KeyEnter}, "SM*.B*"},
      {{"?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", KeyEnter},
       "????????????.*"},
      {{"s", "m", "i", "t", "h", KeyEnter}, "*.*"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.pattern);
    PickerRun run;
    run.Numbered(2);
    test::ScriptedKeys& script = run.hs.script();
    // Marks the first entry before anything is typed, so that the check at the end can show that
    // the new listing dropped it.
    script.Type(KeyEnter);
    std::string field;
    // Stops short of the last key, Enter, because the field has to be looked at while it is still
    // open.
    for (std::size_t i = 0; i + 1 < tc.keys.size(); ++i) script.Type(tc.keys[i]);
    script.When([&](const Console& c) {
      field = c.Text(6, 1, 16);
      // While a name is being typed the marker stands in the field's row and not in the list.
      return c.Text(6, 1, 1) == MarkerGlyph;
    });
    script.Type(KeyEnter).Type(KeyEsc);
    run.Run();
    EXPECT_EQ(run.patterns, (std::vector<std::string>{"*.*", tc.pattern}));
    EXPECT_EQ(run.pattern, tc.pattern);
    EXPECT_EQ(field.substr(0, 3), kMarker + "  ");
    EXPECT_EQ(run.Mark(1), " ");  // the mark made before is gone
  }
}

TEST(PlannerPicker, AnyOtherKeySoundsTheAlarm) {
  PickerRun run;
  run.Numbered(1);
  // A digit does not open the name field the way a letter does; it raises the alarm like F1 and
  // Left.
  run.Keys({"1", KeyF1, KeyLeft, KeyEsc});
  run.Run();
  const auto alarm = test::AlarmTones();
  EXPECT_EQ(run.hs.speaker.tones, Tones({alarm, alarm, alarm, test::AttentionTones()}));
}

TEST(PlannerSizeAndMonth, FromTheExtension) {
  struct Case {
    const char* ext;
    std::string size;
    std::string month;
  };
  // Size and month are worked out separately: B13 still gives Booklet without a month, and Y05
  // gives May without a size. Known months are padded to nine characters, while an unknown one is
  // empty and not blanks.
  const Case cases[] = {
      {"B07", "Booklet", "July     "}, {"P00", "Pocket", "Yearly   "},
      {"W12", "Wallet", "December "},  {"B13", "Booklet", ""},
      {"Y05", "", "May      "},        {"", "", ""},
  };
  for (const Case& tc : cases) {
    EXPECT_EQ(PlannerSizeText(tc.ext), tc.size) << tc.ext;
    EXPECT_EQ(PlannerMonthText(tc.ext), tc.month) << tc.ext;
  }
}

TEST(PlannerPicker, SortsByNameThenExtensionWithShortNamesFirst) {
  PickerRun run;
  // Listed in exactly the reverse of the order expected below. A.W01 must come first although its
  // extension sorts last, so the name decides before the extension does.
  run.planners = {"ABC.B07", "AB.P03", "AB.B07", "A.W01"};
  run.Keys({KeyEsc});
  run.Run();
  std::vector<std::string> order;
  for (int i = 1; i <= run.shell.fileNames.count; ++i) {
    const auto s = static_cast<std::size_t>(i);
    order.push_back(run.shell.fileNames.names[s] + "." + run.shell.fileNames.extensions[s]);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"A       .W01", "AB      .B07", "AB      .P03",
                                             "ABC     .B07"}));
}

}  // namespace
}  // namespace orbidex
