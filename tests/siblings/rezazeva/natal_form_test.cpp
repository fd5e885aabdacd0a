/*
 * Checks the rules behind the natal details form without any screen. TakeField turns one field's
 * text into a value in the details or returns a message, and FieldText goes the other way. Forms
 * are built for a new person, from finished details or from the bytes of a file, and
 * DetailsFromForm turns a form back into details, reporting the first field that is wrong. A
 * temporary directory is used only where a base name is checked against existing files.
 */
#include <gtest/gtest.h>

#include "astro/natal_chart.h"
#include "siblings/rezazeva/natal_form.h"
#include "siblings/rezazeva/sample_persons.h"
#include "support/headless.h"

namespace orbidex::rezazeva {
namespace {

using astro::NatalDetails;

struct FieldCase {
  FormField field;
  std::string text;
  std::string message;  // "" when the text is taken
};

// One table over every field: what is taken and what each refusal says.
TEST(NatalFormFields, TakeOrRefuseWithAMessage) {
  // The cases sit on both sides of the limits and cover the looser spellings. A single digit is
  // fine for the hour or for the day and month of a dotted date, but "4:5" fails because minutes
  // need two digits.
  const FieldCase cases[] = {
      {FormField::kName, "  Ann Smith ", ""},
      {FormField::kName, "   ", "enter the name"},
      {FormField::kBaseName, "jones", ""},
      {FormField::kBaseName, "SMITH.NAT", "no extension: .NAT is added"},
      {FormField::kBaseName, "TOOLONGNAME", "at most 8 characters"},
      {FormField::kBaseName, "A*B", "letters, digits and _-$~!#%&{}@()'`^ only"},
      {FormField::kBaseName, "A B", "letters, digits and _-$~!#%&{}@()'`^ only"},
      {FormField::kBaseName, "lpt1", "LPT1 is a device, not a file"},
      {FormField::kBaseName, "", "give 1 to 8 characters"},
      {FormField::kBirthDate, "1987-11-23", ""},
      {FormField::kBirthDate, "23.11.1987", ""},
      {FormField::kBirthDate, "3.2.1987", ""},
      {FormField::kBirthDate, "", "enter the date as YYYY-MM-DD or DD.MM.YYYY"},
      {FormField::kBirthDate, "11/23/1987", "write it as YYYY-MM-DD or DD.MM.YYYY"},
      {FormField::kBirthDate, "87-11-23", "write it as YYYY-MM-DD or DD.MM.YYYY"},
      {FormField::kBirthDate, "2023-02-29", "February 2023 has only 28 days"},
      {FormField::kBirthDate, "31.04.1990", "April 1990 has only 30 days"},
      {FormField::kBirthDate, "1990-13-01", "months run from 01 to 12"},
      {FormField::kBirthDate, "1799-12-31", "years 1800 to 2399 only"},
      {FormField::kBirthTime, "04:35", ""},
      {FormField::kBirthTime, "4.35", ""},
      {FormField::kBirthTime, "", "enter the time as HH:MM"},
      {FormField::kBirthTime, "0435", "write it as HH:MM, 24-hour clock"},
      {FormField::kBirthTime, "4:5", "write it as HH:MM, 24-hour clock"},
      {FormField::kBirthTime, "24:00", "hours run from 00 to 23"},
      {FormField::kBirthTime, "12:60", "minutes run from 00 to 59"},
      {FormField::kBirthOffset, "+01:00", ""},
      {FormField::kBirthOffset, "+0530", ""},
      {FormField::kBirthOffset, "-5", ""},
      {FormField::kBirthOffset, "", "enter the offset from UTC, e.g. +01:00"},
      {FormField::kBirthOffset, "+15:00", "at most 14 hours from UTC"},
      {FormField::kBirthOffset, "east", "write +01:00, -05:00 or +5.5"},
      {FormField::kBirthOffset, "+5.123", "whole minutes only, e.g. +05:45"},
      {FormField::kBirthZone, "Europe/London", ""},
      {FormField::kBirthZone, "", ""},  // the offset is then typed by hand
      {FormField::kBirthZone, "../etc/passwd", "write it as Area/City"},
      {FormField::kUseZone, "Europe London", "write it as Area/City"},
      {FormField::kBirthPlace, "Mumbai", ""},
      {FormField::kBirthPlace, "", "enter the name of the place"},
      {FormField::kBirthLatitude, "51.5N", ""},
      {FormField::kBirthLatitude, "33S52", ""},
      {FormField::kBirthLatitude, "", "enter the latitude, e.g. 51.5N"},
      {FormField::kBirthLatitude, "91N", "at most 90 degrees north or south"},
      {FormField::kBirthLatitude, "51.5E", "write 51.5N, 51N30 or -33.87 (south negative)"},
      {FormField::kBirthLongitude, "0.12W", ""},
      {FormField::kBirthLongitude, "-181", "at most 180 degrees east or west"},
      {FormField::kBirthLongitude, "12N", "write 0.12W, 0W07 or -0.12 (west negative)"},
      {FormField::kUseOffset, "-03:30", ""},
      {FormField::kPlannerSize, "p", ""},
      {FormField::kPlannerSize, "", "enter B, P or W"},
      {FormField::kPlannerSize, "X", "B booklet, P pocket or W wallet only"},
      {FormField::kPlannerMonth, "00", ""},
      {FormField::kPlannerMonth, "7", ""},
      {FormField::kPlannerMonth, "13", "01 to 12, or 00 for the whole year"},
      {FormField::kPlannerMonth, "", "enter 01 to 12, or 00 for the whole year"},
      {FormField::kPlannerYear, "2027", ""},
      {FormField::kPlannerYear, "27", "write the year with 4 digits"},
      {FormField::kPlannerYear, "2400", "years 1800 to 2399 only"},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(std::string(SpecOf(c.field).label) + " \"" + c.text + "\"");
    NatalDetails details;
    // A refusal must leave the details as they were, so a copy is kept to compare with.
    const NatalDetails before = details;
    const std::string message = TakeField(c.field, c.text, details);
    EXPECT_EQ(message, c.message);
    // Each message has to fit the room beside its own field, which differs from row to row. Longer
    // wording therefore fails here before it is ever cut off on the screen.
    EXPECT_LE(message.size(), static_cast<std::size_t>(MessageWidth(c.field)));
    if (!message.empty()) {
      EXPECT_EQ(details, before);
    }
  }
}

TEST(NatalFormFields, TakenValues) {
  NatalDetails d;
  EXPECT_EQ(TakeField(FormField::kName, "  Ann Smith ", d), "");
  EXPECT_EQ(d.name, "Ann Smith");
  EXPECT_EQ(TakeField(FormField::kBaseName, " jones ", d), "");
  EXPECT_EQ(d.baseName, "JONES");
  EXPECT_EQ(TakeField(FormField::kBirthDate, "3.2.1987", d), "");
  // The dotted form puts the day first, so 3.2.1987 is the 3rd of February.
  EXPECT_EQ(std::make_tuple(d.birthYear, d.birthMonth, d.birthDay), std::make_tuple(1987, 2, 3));
  EXPECT_EQ(TakeField(FormField::kBirthTime, "4.35", d), "");
  EXPECT_EQ(std::make_pair(d.birthHour, d.birthMinute), std::make_pair(4, 35));
  EXPECT_EQ(TakeField(FormField::kBirthOffset, "+0530", d), "");
  EXPECT_DOUBLE_EQ(d.birthUtcOffset, 5.5);
  EXPECT_EQ(TakeField(FormField::kUseOffset, "-03:30", d), "");
  // The sign applies to the minutes too: -03:30 is -(3 + 30/60), which is -3.5 hours.
  EXPECT_DOUBLE_EQ(d.useUtcOffset, -3.5);
  EXPECT_EQ(TakeField(FormField::kBirthLatitude, "33S52", d), "");
  // The letter stands between degrees and minutes: 33S52 is 33 degrees 52 minutes south, about
  // -33.8667. The value comes from a division, so it is compared with a tolerance.
  EXPECT_NEAR(d.birthLatitude, -(33 + 52 / 60.0), 1e-9);
  EXPECT_EQ(TakeField(FormField::kBirthLongitude, "0.12W", d), "");
  EXPECT_DOUBLE_EQ(d.birthLongitude, -0.12);
  EXPECT_EQ(TakeField(FormField::kPlannerSize, "p", d), "");
  EXPECT_EQ(d.plannerSize, 'P');
  EXPECT_EQ(TakeField(FormField::kPlannerMonth, "7", d), "");
  EXPECT_EQ(d.plannerMonth, 7);
}

// What a field shows reads back to the same value, so saving an existing
// file unchanged changes none of its details.
TEST(NatalFormFields, ShownTextsReadBackUnchanged) {
  for (const NatalDetails& person : SamplePersons()) {
    const NatalForm form = FormFromDetails(person);
    EXPECT_FALSE(form.newPerson);
    // Starts from default details. A value that no form field carried would stay at its default
    // and show up in the comparison after the loop.
    NatalDetails back;
    for (const FieldSpec& def : FormFields()) {
      // A text wider than its field could not be shown whole, and saving the form might then
      // change the value.
      EXPECT_LE(form[def.field].size(), static_cast<std::size_t>(def.width)) << def.label;
      EXPECT_EQ(TakeField(def.field, form[def.field], back), "") << def.label;
    }
    EXPECT_EQ(back, person);
  }
  NatalDetails d;
  d.birthLatitude = -33.8688;
  d.birthLongitude = 0.0;
  // The sign turns into a letter, so -33.8688 is shown as 33.8688S. Zero counts as east and is
  // written without decimals.
  EXPECT_EQ(FieldText(FormField::kBirthLatitude, d), "33.8688S");
  EXPECT_EQ(FieldText(FormField::kBirthLongitude, d), "0E");
}

TEST(NatalFormFields, EveryHintAndFieldFitsItsRow) {
  for (const FieldSpec& def : FormFields()) {
    // Hints and messages share the same space beside the field, so both are held to the same
    // width.
    EXPECT_LE(def.hint.size(), static_cast<std::size_t>(MessageWidth(def.field))) << def.label;
    // Strictly less, which leaves at least one blank column between the label and its field.
    EXPECT_LT(static_cast<std::size_t>(def.label.size()),
              static_cast<std::size_t>(kFieldColumn - kLabelColumn));
  }
}

TEST(NewBaseName, MustBeAValidNameOfNoExistingFile) {
  test::TempDir dir;
  dir.Write("SMITH.NAT", "Ann Smith\r\n");
  // Writing a file below old.nat creates the directory. Its name blocks OLD just as a file would,
  // whatever the case, because a natal file could not be put in its place.
  dir.Write("old.nat/keep", "");  // a directory that looks like a natal file
  const DosFiles files(dir.str());
  EXPECT_EQ(CheckNewBaseName("JONES", files), "");
  // Eight characters are the most a name may have. The nine of ABCDEFGHI below are refused.
  EXPECT_EQ(CheckNewBaseName("ABCDEFGH", files), "");
  EXPECT_EQ(CheckNewBaseName("smith", files), "SMITH.NAT exists already: choose another name");
  EXPECT_EQ(CheckNewBaseName("OLD", files), "OLD.NAT exists already: choose another name");
  EXPECT_EQ(CheckNewBaseName("ABCDEFGHI", files), "at most 8 characters");
  EXPECT_EQ(CheckNewBaseName("CON", files), "CON is a device, not a file");
  EXPECT_EQ(CheckNewBaseName("", files), "give 1 to 8 characters");
}

TEST(NatalFormStart, NewPersonPlansNextMonthsBooklet) {
  // The month after December is 01 of the next year, so month and year must change together. June
  // 2027 further down gives 07 and keeps its year.
  const NatalForm december = NewPersonForm("jones", CalendarDate{2026, 12, 20});
  EXPECT_TRUE(december.newPerson);
  EXPECT_EQ(december[FormField::kBaseName], "JONES");
  EXPECT_EQ(december[FormField::kPlannerSize], "B");
  EXPECT_EQ(december[FormField::kPlannerMonth], "01");
  EXPECT_EQ(december[FormField::kPlannerYear], "2027");
  EXPECT_EQ(december[FormField::kName], "");
  // A blank name at the start means none was given, so the base name is left for the person to
  // type.
  const NatalForm june = NewPersonForm(" ", CalendarDate{2027, 6, 1});
  EXPECT_EQ(june[FormField::kBaseName], "");
  EXPECT_EQ(june[FormField::kPlannerMonth], "07");
  EXPECT_EQ(june[FormField::kPlannerYear], "2027");
}

TEST(NatalFormStart, DetailsFromFormStopsAtTheFirstWrongField) {
  test::TempDir dir;
  const DosFiles files(dir.str());
  NatalForm form = FormFromDetails(SamplePersons().front());
  NatalDetails d;
  // An empty result means that no field was wrong. The directory holds no SAMPLE.NAT, so an
  // existing person's form does not depend on the file being there.
  EXPECT_FALSE(DetailsFromForm(form, files, d));
  EXPECT_EQ(d, SamplePersons().front());

  // Two fields are made wrong on purpose. The birth time comes before the planner year in the
  // form, so it is the one reported.
  form[FormField::kBirthTime] = "25:00";
  form[FormField::kPlannerYear] = "";
  const auto problem = DetailsFromForm(form, files, d);
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->field, FormField::kBirthTime);
  EXPECT_EQ(problem->message, "hours run from 00 to 23");

  // A new person's base name must not name an existing file.
  dir.Write("SAMPLE.NAT", "x\r\n");
  // The form is built again to get rid of the two wrong texts. FormFromDetails marks the person as
  // existing, so the flag is set by hand to bring in the check against files on disk.
  form = FormFromDetails(SamplePersons().front());
  form.newPerson = true;
  const auto taken = DetailsFromForm(form, files, d);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->field, FormField::kBaseName);
}

// A file cut short keeps the fields before its first missing or wrong line.
TEST(NatalFormStart, FromAFileThatCannotBeReadWhole) {
  astro::NatalDetails person = SamplePersons().front();
  astro::NatalChart chart;
  std::string error;
  ASSERT_TRUE(astro::ComputeNatalChart(person, chart, error)) << error;
  const std::string whole = astro::WriteNatalFile(person, chart);

  std::string problem;
  // The base name comes from the first argument and is put into capitals, whatever the bytes hold.
  NatalForm form = FormFromFileBytes("sample", whole, problem);
  EXPECT_EQ(problem, "");
  EXPECT_EQ(form[FormField::kName], "Sam Sample");
  EXPECT_EQ(form[FormField::kBaseName], "SAMPLE");
  EXPECT_FALSE(form.newPerson);

  // Cut after line 8 (the birth longitude): the place of use onwards is empty.
  std::size_t cut = 0;
  // Each round moves the cut just past the next line end. After eight rounds it stands at the
  // start of the ninth line, so the first eight are kept whole.
  for (int line = 0; line < 8; ++line) cut = whole.find('\n', cut) + 1;
  form = FormFromFileBytes("SAMPLE", whole.substr(0, cut), problem);
  EXPECT_NE(problem, "");
  EXPECT_EQ(form[FormField::kBirthPlace], "Chicago, USA");
  EXPECT_EQ(form[FormField::kBirthLongitude], "87.6298W");
  EXPECT_EQ(form[FormField::kUsePlace], "");
  EXPECT_EQ(form[FormField::kPlannerYear], "");

  // The details whole but the chart lines missing: every field is kept.
  cut = whole.find("   Longitude");
  form = FormFromFileBytes("SAMPLE", whole.substr(0, cut), problem);
  EXPECT_NE(problem, "");
  EXPECT_EQ(form[FormField::kPlannerYear], "2027");

  form = FormFromFileBytes("SAMPLE", "", problem);
  EXPECT_NE(problem, "");
  // The base name is left out because it is taken from the argument and is filled in even when the
  // file is empty.
  for (const FieldSpec& def : FormFields())
    if (def.field != FormField::kBaseName) {
      EXPECT_EQ(form[def.field], "") << def.label;
    }

  // Bytes that are no natal file at all.
  form = FormFromFileBytes("SAMPLE", std::string("\x00\xff\r\n\r\r\n", 7), problem);
  EXPECT_NE(problem, "");
  EXPECT_EQ(form[FormField::kBirthDate], "");
}

}  // namespace
}  // namespace orbidex::rezazeva
