/*
 * Drives the natal details form from start to finish with scripted keys and checks what it leaves
 * on the screen, on the speaker and in the directory. A test first queues its keys and waiting
 * conditions and then calls Run, which works through them until the form is left or has saved.
 * Conditions look at the screen while the form is running, and some of them change the directory
 * at that moment to imitate outside events. The headless shell and the zone database belong to the
 * fixture, so each test starts with fresh ones. Cases that need atlas towns or fixed zone rules
 * put those in place before Run.
 */
#include <gtest/gtest.h>

#include "sample_details.h"

#include <algorithm>
#include <filesystem>

#include "astro/natal_chart.h"
#include "astro/natal_file/text_fields.h"
#include "platform/keys.h"
#include "platform/text.h"
#include "siblings/rezazeva/atlas.h"
#include "siblings/rezazeva/natal_form_screen.h"
#include "siblings/rezazeva/natal_writer.h"
#include "siblings/rezazeva/sample_persons.h"
#include "support/headless.h"

namespace orbidex::rezazeva {
namespace {

using test::HeadlessShell;

class NatalFormScreen : public ::testing::Test {
 protected:
  void SetUp() override { hs.StartLikeTheShell(); }

  test::ScriptedKeys& keys() { return hs.script(); }
  // Replaces a field's text and moves on.
  void Fill(std::string_view text) { keys().Type(KeyCtrlEnd).TypeText(text).Type(KeyEnter); }
  // The confirmation box throws type-ahead away; answer once it has.
  void AnswerConfirmation(const std::string& key, int discards = 1) {
    // The key is held back until the box has discarded input the given number of times. Queued
    // without this wait, it could be thrown away with the type-ahead and the question would stay
    // unanswered.
    keys().When([this, discards](const Console&) { return keys().Discards() >= discards; });
    keys().Type(key);
  }
  // A blank tail opens the form for a new person, while a name opens SAMPLE.NAT or whichever file
  // it stands for. The zones are read at this call, so a test that wants other zones assigns them
  // beforehand.
  FormOutcome Run(std::string_view tailRest) {
    return NatalDetailsForm(*hs.shell, tailRest, zones);
  }

  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(hs.dir.path()))
      names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted to let tests compare whole
    // lists.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Puts the first sample person on disk as SAMPLE.NAT through the same writer the form's files
  // are compared with. A failing ASSERT returns from this helper only, and the calling test goes
  // on.
  void WriteSample() {
    std::string message;
    ASSERT_TRUE(SaveNatalFile(hs.platform->files, SamplePersons().front(), message)) << message;
  }

  HeadlessShell hs;
  astro::ZoneDatabase zones;  // the system's
};

TEST_F(NatalFormScreen, NewPersonFilledInAndSaved) {
  // The texts follow the order of the form's fields, from the name down to the planner year. Empty
  // ones leave both time zones and the holiday region blank. Enter in the last field leads
  // straight to the confirmation, so no F3 is needed here.
  for (const char* text :
       {"Ann Smith", "smith", "23.11.1987", "04:35", "Mumbai", "19.076N", "72.8777E", "", "+05:30",
        "Toronto", "43.6532N", "79.3832W", "", "-05:00", "", "p", "07", "2026"})
    Fill(text);
  AnswerConfirmation(KeyEnter);
  ASSERT_EQ(Run(" "), FormOutcome::kSaved);

  // The batch list now names the new person for the steps that follow.
  EXPECT_EQ(Files(), (std::vector<std::string>{"PLANNERS", "SMITH.NAT"}));  // no temporary file
  // The typed "smith" is in capitals both in the file name and in the list entry.
  EXPECT_EQ(hs.dir.Read("PLANNERS"), "SMITH\r\n");
  // The library's sample person, under the name typed here.
  astro::NatalDetails expected = astro::samples::SampleDetails();
  // Only the name is replaced, so the other typed texts, such as 23.11.1987 and 72.8777E, must
  // convert to exactly the sample's values.
  expected.name = "Ann Smith";
  astro::NatalChart chart;
  std::string error;
  ASSERT_TRUE(astro::ComputeNatalChart(expected, chart, error)) << error;
  const std::string bytes = hs.dir.Read("SMITH.NAT");
  // The expected file is computed without the form, and the comparison is byte for byte.
  EXPECT_EQ(bytes, astro::WriteNatalFile(expected, chart));

  const auto lines = SplitLines(bytes);
  // An ASSERT, because the indexing below would run past the end of a shorter file. The indexes
  // count from zero: lines[11] is the twelfth line.
  ASSERT_EQ(lines.size(), 270u);
  EXPECT_EQ(lines[0], "Ann Smith");
  EXPECT_EQ(lines[1], "Base name:        SMITH");
  EXPECT_EQ(lines[2], "Birth date:       1987-11-23");
  EXPECT_EQ(lines[11], "Use UTC offset:   -05:00");
  EXPECT_EQ(lines[12], "Planner size:     P (pocket)");
  EXPECT_NE(lines[24].find(", Sun "), std::string_view::npos);
  EXPECT_NE(lines[33].find(", Pluto "), std::string_view::npos);
}

TEST_F(NatalFormScreen, DrawsTheFormAndEscWritesNothing) {
  Fill("Ann Smith");
  keys().Type(KeyEsc);
  EXPECT_EQ(Run(" "), FormOutcome::kLeft);
  EXPECT_TRUE(Files().empty());

  // The console keeps its last picture after the form has returned, so the drawing can be checked
  // at leisure.
  const Console& c = hs.screen();
  EXPECT_EQ(c.Text(1, 1, 11), "Orbidex(tm)");
  EXPECT_EQ(c.Text(1, 52, 29), "F9: color off  F10: sound off");
  EXPECT_EQ(hs.ColoursAt(1, 1), "0/2");
  EXPECT_EQ(c.Text(2, 1, 32), " Natal details of a new person. ");
  EXPECT_EQ(hs.ColoursAt(2, 2), "14/4");
  EXPECT_EQ(c.Text(3, 2, 13), "PERSON'S NAME");
  EXPECT_EQ(hs.ColoursAt(3, 2), "15/2");
  EXPECT_EQ(c.Text(3, 20, 9), "Ann Smith");
  EXPECT_EQ(hs.ColoursAt(3, 20), "11/1");
  EXPECT_EQ(c.Text(6, 32, 24), "YYYY-MM-DD or DD.MM.YYYY");
  EXPECT_EQ(hs.ColoursAt(6, 32), "0/2");
  EXPECT_EQ(c.Text(11, 2, 15), "BIRTH TIME ZONE");
  EXPECT_EQ(c.Text(8, 52, 23), "town, country; F2 atlas");
  // These three fields are prefilled for a new person. The month is the one after the clock's, so
  // December 2026 gives 01 and moves the year on to 2027.
  EXPECT_EQ(c.Text(19, 20, 1), "B");
  EXPECT_EQ(c.Text(20, 20, 2), "01");  // the clock says December 2026
  EXPECT_EQ(c.Text(21, 20, 4), "2027");
  EXPECT_NE(c.Text(23).find("F2 atlas of towns  F3 compute and save"), std::string::npos);
  EXPECT_EQ(hs.ColoursAt(23, 1), "14/4");
  EXPECT_EQ(hs.speaker.tones.back().frequency, 1000);  // the attention beep on leaving
}

// Accented letters are typed into the field; a key the form does not know
// sounds the alarm and the typing goes on where it stopped.
TEST_F(NatalFormScreen, AKeyTheFormRefusesLeavesTheTypingWhereItWas) {
  keys().Type(KeyCtrlEnd).TypeText("J\x94").Type(KeyF5).TypeText("rg M\x81").Type(KeyF5);
  keys().TypeText("ller").Type(KeyEnter).Type(KeyEsc);
  EXPECT_EQ(Run(" "), FormOutcome::kLeft);
  // Twelve columns are compared, eleven of text and one blank, so a lost, doubled or leftover
  // character would show.
  EXPECT_EQ(hs.screen().Text(3, 20, 12), "J\x94rg M\x81ller ");
}

TEST_F(NatalFormScreen, WrongFieldKeepsTheCursorWithItsMessageBeside) {
  Fill("Ann Smith");
  Fill("SMITH");
  Fill("2023-02-29");
  // 2023 is no leap year, so the 29th is refused and the cursor stays. The corrected date is typed
  // only once the message is on the row, which proves that the same field receives it.
  keys().WhenRowShows(6, "February 2023 has only 28 days");
  Fill("28.02.2023");
  keys().Type(KeyEsc);  // in the birth time field
  EXPECT_EQ(Run(" "), FormOutcome::kLeft);

  const Console& c = hs.screen();
  EXPECT_EQ(c.Text(6, 20, 10), "28.02.2023");
  EXPECT_EQ(c.Text(6, 32, 24), "YYYY-MM-DD or DD.MM.YYYY");  // the hint is back
  // The correction was taken and the cursor moved on, but nothing was typed into the birth time
  // before ESC.
  EXPECT_EQ(c.Text(7, 20, 5), "     ");
  // The alarm is searched for as an unbroken run of tones, because other sounds, such as the beep
  // on leaving, may stand before or after it.
  const auto alarm = test::AlarmTones();
  EXPECT_NE(
      std::search(hs.speaker.tones.begin(), hs.speaker.tones.end(), alarm.begin(), alarm.end()),
      hs.speaker.tones.end());
}

TEST_F(NatalFormScreen, MessageStandsInTheAttentionColours) {
  Fill("Ann Smith");
  Fill("SMITH");
  Fill("1990-13-01");
  keys().Type(KeyEsc);
  Run(" ");
  // The refused date is never corrected, so the message is still there after ESC. It starts in the
  // column where the hint stood.
  EXPECT_EQ(hs.screen().Text(6, 32, 24), "months run from 01 to 12");
  EXPECT_EQ(hs.ColoursAt(6, 32), "14/4");
}

TEST_F(NatalFormScreen, F3ShowsEveryMissingFieldAndGoesToTheFirst) {
  // F3 on the untouched form checks all fields at once. The name is the first one wrong, so the
  // Fill that follows lands there.
  keys().Type(KeyF3);
  Fill("Ann Smith");  // still in the name field: taken, on to the base name
  keys().Type(KeyEsc);
  EXPECT_EQ(Run(" "), FormOutcome::kLeft);
  const Console& c = hs.screen();
  EXPECT_EQ(c.Text(3, 20, 9), "Ann Smith");
  // Correcting the name clears only its own message. Those of the other fields stay until their
  // turn comes.
  EXPECT_EQ(c.Text(4, 30, 22), "give 1 to 8 characters");
  EXPECT_EQ(c.Text(6, 32, 42), "enter the date as YYYY-MM-DD or DD.MM.YYYY");
  EXPECT_EQ(c.Text(17, 28, 38), "enter the offset from UTC, e.g. +01:00");
  EXPECT_EQ(hs.ColoursAt(17, 28), "14/4");
  // The holiday region may be empty, so it shows its hint and no complaint.
  EXPECT_EQ(c.Text(18, 46, 24), "none: no public holidays");
  EXPECT_EQ(c.Text(11, 54, 27), "e.g. Europe/Paris, or empty");    // a zone may stay empty
  EXPECT_EQ(c.Text(19, 23, 29), "B booklet, P pocket, W wallet");  // prefilled and right
  EXPECT_TRUE(Files().empty());
}

TEST_F(NatalFormScreen, NewBaseNameMayNotNameAnExistingFile) {
  WriteSample();
  Fill("Another Sample");
  Fill("sample");
  // Lower-case "sample" is matched against SAMPLE.NAT on disk, so capitals make no difference to
  // the check.
  keys().WhenRowShows(4, "SAMPLE.NAT exists already");
  keys().Type(KeyEsc);
  EXPECT_EQ(Run(" "), FormOutcome::kLeft);
}

TEST_F(NatalFormScreen, ATypedFileNameIsShownAsItWillBeWritten) {
  Fill("Zed Zephyr");
  Fill("zed");
  // The wait is itself the check: the ESC behind it comes only once the field shows the name in
  // capitals, padded with blanks to eight columns.
  keys().When([](const Console& c) { return c.Text(4, 20, 8) == "ZED     "; });
  keys().Type(KeyEsc);
  EXPECT_EQ(Run(" "), FormOutcome::kLeft);
}

TEST_F(NatalFormScreen, ATypedNameThatIsNoFileStartsThatNewPerson) {
  keys().Type(KeyEsc);
  // There is no JONES.NAT, so the name given at the start becomes the base name of a new person
  // instead of an error.
  Run("Jones");
  EXPECT_EQ(hs.screen().Text(4, 20, 8), "JONES   ");
  EXPECT_EQ(hs.screen().Text(2, 1, 32), " Natal details of a new person. ");
}

TEST_F(NatalFormScreen, ExistingFileShownChangedAndSaved) {
  WriteSample();
  Fill("Samuel Sample");
  keys().Type(KeyF3);
  AnswerConfirmation(KeyEnter);
  // The trailing blanks of the tail are not part of the name: SAMPLE.NAT is opened and saved.
  ASSERT_EQ(Run("SAMPLE  "), FormOutcome::kSaved);

  EXPECT_EQ(Files(), std::vector<std::string>{"SAMPLE.NAT"});  // PLANNERS is the shell's here
  const astro::NatalFileContents contents = astro::ReadNatalFile(hs.dir.Read("SAMPLE.NAT"));
  ASSERT_TRUE(contents.ok()) << contents.error;
  // Every detail except the name must survive loading, showing and saving unchanged, including the
  // ones the test never touches.
  astro::NatalDetails expected = SamplePersons().front();
  expected.name = "Samuel Sample";
  EXPECT_EQ(contents.details, expected);
}

TEST_F(NatalFormScreen, ExistingFileFillsTheForm) {
  WriteSample();
  keys().Type(KeyEsc);
  Run("SAMPLE  ");
  const Console& c = hs.screen();
  EXPECT_EQ(c.Text(2, 1, 55), " Natal details of a person.  Editing file: SAMPLE.NAT  ");
  EXPECT_EQ(c.Text(3, 20, 10), "Sam Sample");
  // For an existing person the field shows the full file name, whereas a new person's shows the
  // base name alone.
  EXPECT_EQ(c.Text(4, 20, 10), "SAMPLE.NAT");
  EXPECT_EQ(c.Text(6, 20, 10), "1985-03-14");
  EXPECT_EQ(c.Text(12, 20, 6), "-06:00");
  EXPECT_EQ(c.Text(9, 20, 8), "41.8781N");
  EXPECT_EQ(c.Text(10, 20, 8), "87.6298W");
  EXPECT_EQ(c.Text(20, 20, 2), "07");
}

TEST_F(NatalFormScreen, DeclinedConfirmationReturnsToTheFormAndEscKeepsTheFile) {
  WriteSample();
  const std::string before = hs.dir.Read("SAMPLE.NAT");
  Fill("Changed Name");
  keys().Type(KeyF3);
  AnswerConfirmation(KeyEsc);
  // The first ESC only answers the question. The second has to wait until the form's key line is
  // back on row 23, or it might be thrown away with the type-ahead.
  keys().WhenRowShows(23, "F3 compute and save");
  keys().Type(KeyEsc);
  EXPECT_EQ(Run("SAMPLE"), FormOutcome::kLeft);
  EXPECT_EQ(hs.dir.Read("SAMPLE.NAT"), before);
}

// Another run saves the file while the form is open: the question says
// so, and ESC keeps that run's file.
TEST_F(NatalFormScreen, ASaveByAnotherRunMeanwhileIsSaidAtTheQuestion) {
  WriteSample();
  std::string theirs;
  // A condition that does work and returns true at once serves as a timed step. It runs when the
  // form first looks for a key, after loading the file and before the changed name is typed.
  keys().When([&](const Console&) {  // the form is on screen, filled from the file
    astro::NatalDetails other = SamplePersons().front();
    other.name = "Their Name";
    std::string message;
    EXPECT_TRUE(SaveNatalFile(hs.platform->files, other, message)) << message;
    // The bytes are kept as the other run wrote them, to prove at the end that this form did not
    // overwrite them.
    theirs = hs.dir.Read("SAMPLE.NAT");
    return true;
  });
  Fill("Changed Name");
  keys().Type(KeyF3);
  std::string shown;
  // Until the first discard the question is not ready, so the row is copied only after that. The
  // copy is needed because the form repaints the row before the test can look.
  keys().When([&](const Console& c) {
    if (keys().Discards() < 1) return false;
    shown = c.Text(22, 51, 29);
    return true;
  });
  keys().Type(KeyEsc);
  keys().WhenRowShows(23, "F3 compute and save");
  keys().Type(KeyEsc);
  EXPECT_EQ(Run("SAMPLE"), FormOutcome::kLeft);
  EXPECT_NE(shown.find(" Another run saved it since. "), std::string::npos) << shown;
  EXPECT_EQ(hs.dir.Read("SAMPLE.NAT"), theirs);
}

TEST_F(NatalFormScreen, F9RepaintsInTheOtherPalette) {
  // Enter on the empty name brings up its refusal, which gives the new palette a message to show
  // as well.
  keys().Type(KeyF9).Type(KeyEnter).Type(KeyEsc);
  Run(" ");
  EXPECT_FALSE(hs.shell->options.colourDisplay);
  EXPECT_EQ(hs.screen().Text(1, 52, 13), "F9: color on ");
  // The same title cell is 14/4 in the colour palette, so this shows a real repaint and not just a
  // changed option.
  EXPECT_EQ(hs.ColoursAt(2, 2), "14/7");
  EXPECT_EQ(hs.screen().Text(3, 60, 14), "enter the name");
}

// Something in the way of the rename: here a directory that appears while
// the question is on the screen.
TEST_F(NatalFormScreen, AFailedWriteIsShownAndTheFormStays) {
  for (const char* text :
       {"Ann Smith", "smith", "23.11.1987", "04:35", "Mumbai", "19.076N", "72.8777E", "", "+05:30",
        "Toronto", "43.6532N", "79.3832W", "", "-05:00"})
    Fill(text);
  // Fourteen fields are filled. The holiday region may stay empty and the planner fields are
  // prefilled, so F3 finds nothing to refuse.
  keys().Type(KeyF3);
  keys().When([this](const Console&) {
    if (keys().Discards() < 1) return false;
    // Writing a file below SMITH.NAT makes a directory of that name. It has to appear after the
    // question is up, because the base name check would already refuse a name that exists.
    hs.dir.Write("SMITH.NAT/IN.THE", "way");
    return true;
  });
  keys().Type(KeyEnter);
  std::string shown;
  // The row is copied on every look, so the string ends up holding the one seen when the condition
  // came true. The second discard belongs to the box with the failure message, the first to the
  // question.
  keys().When([this, &shown](const Console& c) {
    shown = c.Text(22);
    return keys().Discards() >= 2 && c.Text(24).find("Press any key") != std::string::npos;
  });
  keys().Type(" ");
  keys().WhenRowShows(23, "F3 compute and save");
  keys().Type(KeyEsc);
  EXPECT_EQ(Run(" "), FormOutcome::kLeft);
  EXPECT_NE(shown.find(" SMITH.NAT cannot be written: "), std::string::npos) << shown;
  // A failed save leaves no temporary file behind and adds no PLANNERS entry.
  EXPECT_EQ(Files(), std::vector<std::string>{"SMITH.NAT"});  // the directory, nothing else
  EXPECT_TRUE(std::filesystem::is_directory(hs.dir.path() / "SMITH.NAT"));
}

// The atlas and zone cases run on the tests' own zone data.
astro::ZoneDatabase FixedZones() {
  return astro::ZoneDatabase((std::filesystem::path(ORBIDEX_TEST_ZONES) / "slim").string());
}

// Two towns share each name, so a search for "lon" or "melb" gives a list to pick from. In both
// pairs the more populous town is the one the tests want, and it stands first in the list.
std::string SmallAtlas() {
  std::string bytes = std::string(kAtlasMark) + "\r\n";
  for (const AtlasTown& t : {AtlasTown{"London", "England", "United Kingdom", "GB", 51.50853,
                                       -0.12574, 8961989, "Europe/London", {}},
                             AtlasTown{"London", "Ontario", "Canada", "CA", 42.98339, -81.23304,
                                       346765, "America/Toronto", {}},
                             AtlasTown{"Melbourne", "Victoria", "Australia", "AU", -37.814,
                                       144.96332, 4246375, "Australia/Melbourne", {}},
                             AtlasTown{"Melbourne", "Florida", "United States of America", "US",
                                       28.08363, -80.60811, 80127, "America/New_York", {}}})
    bytes += AtlasLine(t) + "\r\n";
  return bytes;
}

TEST_F(NatalFormScreen, TownsPickedFromTheAtlasFillPlaceCoordinatesZoneAndOffset) {
  zones = FixedZones();
  hs.dir.Write("ATLAS.DAT", SmallAtlas());
  for (const char* text : {"Ann Smith", "smith", "1990-07-15", "14:00"}) Fill(text);
  // Part of a name is enough, and its case does not matter: "lon" finds both Londons.
  keys().Type(KeyCtrlEnd).TypeText("lon").Type(KeyF2);
  std::string list;
  // Rows 6 and 7 hold the two towns, and row 20 the coordinates and zone of the highlighted one.
  keys().When([&list](const Console& c) {
    list = c.Text(6) + "\n" + c.Text(7) + "\n" + c.Text(20);
    return c.Text(5).find("2 towns in the atlas for \"lon\"") != std::string::npos;
  });
  // Enter takes the highlighted first town, the London in England, and fills place, coordinates,
  // zone and offset from it.
  keys().Type(KeyEnter);
  // The cursor is on the offset now; on to the place of use.
  keys().Type(KeyEnter);
  keys().Type(KeyCtrlEnd).TypeText("melb").Type(KeyF2);
  keys().WhenRowShows(5, "2 towns in the atlas for \"melb\"");
  keys().Type(KeyEnter);
  std::string filled;
  keys().When([&filled](const Console& c) {
    // The condition may be tried several times before it holds, so the text is started afresh on
    // each try.
    filled.clear();
    for (int row = 8; row <= 18; ++row) filled += c.Text(row) + "\n";
    return c.Text(17).find("AEDT on") != std::string::npos;
  });
  keys().Type(KeyF3);
  AnswerConfirmation(KeyEnter);
  ASSERT_EQ(Run(" "), FormOutcome::kSaved);

  EXPECT_NE(list.find("London                    England              United Kingdom        "
                      "8,961,989"),
            std::string::npos)
      << list;
  EXPECT_NE(list.find("London                    Ontario"), std::string::npos) << list;
  // The atlas degrees are shown rounded to seconds: 0.50853 of a degree is 30.51 minutes, and 0.51
  // of a minute is 31 seconds.
  EXPECT_NE(list.find("51N30'31\"  0W07'33\"   Europe/London"), std::string::npos) << list;
  for (const char* shown :
       {"BIRTH PLACE       London, United Kingdom", "BIRTH LATITUDE    51.50853N",
        "BIRTH LONGITUDE   0.12574W", "BIRTH TIME ZONE   Europe/London",
        "BIRTH UTC OFFSET  +01:00  BST, summer time in Europe/London",
        "PLACE OF USE      Melbourne, Australia", "USE TIME ZONE     Australia/Melbourne",
        "USE UTC OFFSET    +11:00  AEDT on 2027-01-01; the planner follows the zone",
        "PUBLIC HOLIDAYS   au-vic_en-gb              Australia, Victoria"})
    EXPECT_NE(filled.find(shown), std::string::npos) << shown << "\n" << filled;

  const std::string bytes = hs.dir.Read("SMITH.NAT");
  const auto lines = SplitLines(bytes);
  ASSERT_EQ(lines.size(), 270u);
  // Each offset is worked out for its own date. 15 July 1990 falls in British summer time, hence
  // +01:00, and the planner begins in January 2027, when Melbourne is on daylight time, hence
  // +11:00.
  EXPECT_EQ(lines[4], "Birth UTC offset: +01:00");
  EXPECT_EQ(lines[5], "Birth place:      London, United Kingdom");
  EXPECT_EQ(lines[11], "Use UTC offset:   +11:00");
  EXPECT_EQ(lines[20], "Birth time zone:  Europe/London");
  EXPECT_EQ(lines[21], "Use time zone:    Australia/Melbourne");
  EXPECT_EQ(lines[22], "Holiday region:   au-vic_en-gb");
}

TEST_F(NatalFormScreen, TheTownListSaysWhenItHoldsOnlyTheFirstTowns) {
  std::string bytes = std::string(kAtlasMark) + "\r\n";
  // One town more than the list can hold. Populations run from 1001 to 1201, so Town 201 comes
  // first, and Town 1, the smallest, is the one left out.
  for (std::uint32_t i = 1; i <= 201; ++i)
    bytes += AtlasLine({"Town " + std::to_string(i), "", "Land", "LD", 1, 2, 1000 + i, "Etc/UTC", {}}) +
             "\r\n";
  hs.dir.Write("ATLAS.DAT", bytes);
  for (const char* text : {"Ann Smith", "smith", "1990-07-15", "14:00"}) Fill(text);
  keys().Type(KeyCtrlEnd).TypeText("tow").Type(KeyF2);
  keys().WhenRowShows(5, " the first 200 towns in the atlas for \"tow\" ");
  // The biggest first; END goes to the last of the list.
  keys().WhenRowShows(6, "Town 201");
  keys().Type(KeyEnd);
  // The blank after the 2 matters, since "Town 2" alone would also match Town 20 or Town 200.
  keys().WhenRowShows(18, "Town 2 ");
  // The first ESC closes the list and the second leaves the form.
  keys().Type(KeyEsc).Type(KeyEsc);
  EXPECT_EQ(Run(" "), FormOutcome::kLeft);
}

TEST_F(NatalFormScreen, ABirthTimeTheClocksSkippedIsPointedOutAndThePersonChooses) {
  zones = FixedZones();
  // On this night New York's clocks went from 02:00 to 03:00, so 02:30 never occurred. The last
  // text is the zone, which puts the cursor on the offset with the question still open.
  for (const char* text : {"Ann Smith", "smith", "2024-03-10", "02:30", "New York", "40.7128N",
                           "74.006W", "America/New_York"})
    Fill(text);
  std::string pointedOut;
  std::string colours;
  keys().When([&](const Console& c) {
    pointedOut = c.Text(12, 20, 60);
    // The note begins in column 28, eight columns after the field, so this reads the colours of
    // its first character.
    colours = hs.ColoursAt(12, 28);
    return pointedOut.find("no 02:30") != std::string::npos;
  });
  Fill("-06:00");  // neither of the two: refused
  // The refused -06:00 stays in the field beside the same note, until one of the two possible
  // offsets is typed over it.
  keys().WhenRowShows(12, "-06:00  no 02:30 that night");
  Fill("-04:00");
  keys().Type(KeyEsc);
  EXPECT_EQ(Run(" "), FormOutcome::kLeft);
  EXPECT_EQ(pointedOut,
            "        no 02:30 that night: -05:00 EST or -04:00 EDT       ");  // offset emptied
  EXPECT_EQ(colours, "14/4");
  EXPECT_EQ(hs.screen().Text(12, 20, 49), "-04:00  EDT chosen: there was no 02:30 that night");
}

// An offset filled in for one date is no choice for a time the clocks
// skipped on another.
TEST_F(NatalFormScreen, AChangedDateDecidesTheOffsetAgain) {
  zones = FixedZones();
  for (const char* text : {"Ann Smith", "smith", "2024-03-09", "02:30", "New York", "40.7128N",
                           "74.006W", "America/New_York"})
    Fill(text);
  keys().WhenRowShows(12, "-05:00  EST, standard time in America/New_York");
  // Six steps up from the offset: zone, longitude, latitude, place, time, date.
  for (int i = 0; i < 6; ++i) keys().Type(KeyUp);  // back to the date
  Fill("2024-03-10");
  // The field is emptied although -05:00 is one of the two possible offsets, because it was filled
  // in for the day before and not chosen by the person.
  keys().WhenRowShows(12, "        no 02:30 that night: -05:00 EST or -04:00 EDT");
  keys().Type(KeyEsc);
  EXPECT_EQ(Run(" "), FormOutcome::kLeft);
}

TEST_F(NatalFormScreen, AMissingAtlasAndATownItLacksAreToldAndTheFieldStays) {
  for (const char* text : {"Ann Smith", "smith", "1990-07-15", "14:00"}) Fill(text);
  keys().Type(KeyCtrlEnd).TypeText("Lyon").Type(KeyF2);
  std::string missing;
  keys().When([&](const Console& c) {
    missing = c.Text(22);
    if (missing.find("ATLAS.DAT") == std::string::npos) return false;
    // The atlas appears only after its absence has been reported. The second F2 must therefore
    // look for the file again and not remember the first failure.
    hs.dir.Write("ATLAS.DAT", SmallAtlas());
    return true;
  });
  keys().Type(KeyF2);
  std::string unmatched;
  keys().When([&](const Console& c) {
    unmatched = c.Text(22);
    return unmatched.find("has no") != std::string::npos;
  });
  keys().Type(KeyEsc);
  EXPECT_EQ(Run(" "), FormOutcome::kLeft);
  // The message takes 69 characters and the 11 blanks fill up the 80 columns, so the whole row is
  // compared.
  EXPECT_EQ(missing, "  ATLAS.DAT: file not found (53). Type latitude, longitude and zone. " +
                         std::string(11, ' '));
  EXPECT_NE(unmatched.find(" The atlas has no \"Lyon\": type latitude, longitude and zone. "),
            std::string::npos)
      << unmatched;
  EXPECT_EQ(hs.screen().Text(8, 20, 4), "Lyon");
  EXPECT_TRUE(Files().empty() || Files() == std::vector<std::string>{"ATLAS.DAT"});
}

TEST_F(NatalFormScreen, AZoneTheDatabaseDoesNotKnowIsShownAndTheFileStays) {
  astro::NatalDetails d = SamplePersons().front();
  d.birthZone = "Mars/Olympus_Mons";
  std::string message;
  ASSERT_TRUE(SaveNatalFile(hs.platform->files, d, message)) << message;
  const std::string before = hs.dir.Read("SAMPLE.NAT");
  keys().Type(KeyEsc);
  // The only key is ESC, so the message about the zone must come from loading the file, not from
  // leaving the field.
  EXPECT_EQ(Run("SAMPLE"), FormOutcome::kLeft);
  EXPECT_EQ(hs.screen().Text(11, 20, 18), "Mars/Olympus_Mons ");
  EXPECT_EQ(hs.screen().Text(11, 54, 21), "not a known time zone");
  EXPECT_EQ(hs.ColoursAt(11, 54), "14/4");
  EXPECT_EQ(hs.screen().Text(12, 20, 6), "-06:00");  // the file's own offset
  EXPECT_EQ(hs.dir.Read("SAMPLE.NAT"), before);
}

TEST_F(NatalFormScreen, WithoutAZoneDatabaseTheOffsetIsTypedAndTheZoneKept) {
  zones = astro::ZoneDatabase("/nonexistent/zoneinfo");
  for (const char* text :
       {"Ann Smith", "smith", "1990-07-15", "14:00", "London", "51.5N", "0.12W", "Europe/London"})
    Fill(text);
  std::string note;
  // Text and colours are joined into one string, so both are taken from the same moment.
  keys().When([&](const Console& c) {
    note = c.Text(11, 54, 27) + "|" + hs.ColoursAt(11, 54);
    return c.Text(11).find("no zone database") != std::string::npos;
  });
  // The unknown zone does not hold the cursor: the first text here already goes into the birth
  // offset.
  for (const char* text : {"+01:00", "London", "51.5N", "0.12W", "", "+00:00", "", "B", "07"})
    Fill(text);
  keys().TypeText("2027").Type(KeyF3);
  AnswerConfirmation(KeyEnter);
  ASSERT_EQ(Run(" "), FormOutcome::kSaved);
  EXPECT_EQ(note, "no zone database here      |14/4");
  const auto contents = astro::ReadNatalFile(hs.dir.Read("SMITH.NAT"));
  ASSERT_TRUE(contents.ok()) << contents.error;
  // The zone is saved as typed although it could not be looked up, and the offset is the one typed
  // by hand, in hours.
  EXPECT_EQ(contents.details.birthZone, "Europe/London");
  EXPECT_EQ(contents.details.birthUtcOffset, 1.0);
}

}  // namespace
}  // namespace orbidex::rezazeva
