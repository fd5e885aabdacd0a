/*
 * Converts the typed texts of the natal form into checked values and back. TakeField passes a text
 * to the reader for its field, which either stores the value and returns "" or returns a message
 * and leaves the target alone; DetailsFromForm repeats this over the form and stops at the first
 * message. FieldText goes the other way, and FormFromFileBytes uses it to fill a form from as much
 * of a natal file as can be read. The tables kFields and kFileLines are indexed by the numeric
 * value of FormField, so both must stay in the order of that enum.
 */
#include "siblings/rezazeva/natal_form.h"

#include <cmath>

#include "astro/natal_file/coordinates.h"
#include "astro/natal_file/text_fields.h"
#include "astro/time_zone.h"
#include "platform/text.h"
#include "public_holidays/public_holidays.h"
#include "siblings/common/base_names.h"

namespace orbidex::rezazeva {

namespace {

using astro::NatalDetails;

// Beyond the index order, a row's width also sets the room for its hint and messages: the name, 38
// wide, leaves only columns 60 to 80. Widening a field means checking that its texts still fit.
constexpr std::array<FieldSpec, kFormFieldCount> kFields = {{
    {FormField::kName, "PERSON'S NAME", 3, 38, "as it is to be shown"},
    {FormField::kBaseName, "FILE NAME", 4, 8, "1 to 8 letters or digits; .NAT is added"},
    {FormField::kBirthDate, "BIRTH DATE", 6, 10, "YYYY-MM-DD or DD.MM.YYYY"},
    {FormField::kBirthTime, "BIRTH TIME", 7, 5, "HH:MM, 24-hour clock, local time"},
    {FormField::kBirthPlace, "BIRTH PLACE", 8, 30, "town, country; F2 atlas"},
    {FormField::kBirthLatitude, "BIRTH LATITUDE", 9, 12,
     "51.5N, 51N30'00 or -33.87 (south negative)"},
    {FormField::kBirthLongitude, "BIRTH LONGITUDE", 10, 12,
     "0.12W, 0W07'12 or -0.12 (west negative)"},
    {FormField::kBirthZone, "BIRTH TIME ZONE", 11, 32, "e.g. Europe/Paris, or empty"},
    {FormField::kBirthOffset, "BIRTH UTC OFFSET", 12, 6,
     "+01:00, -05:00 or +5.5: hours east of UTC"},
    {FormField::kUsePlace, "PLACE OF USE", 13, 30, "where the planner is used; F2"},
    {FormField::kUseLatitude, "USE LATITUDE", 14, 12, "51.5N, 51N30'00 or -33.87 (south negative)"},
    {FormField::kUseLongitude, "USE LONGITUDE", 15, 12, "0.12W, 0W07'12 or -0.12 (west negative)"},
    {FormField::kUseZone, "USE TIME ZONE", 16, 32, "e.g. Europe/Paris, or empty"},
    {FormField::kUseOffset, "USE UTC OFFSET", 17, 6, "+01:00, -05:00 or +5.5: the planner's times"},
    {FormField::kHolidayRegion, "PUBLIC HOLIDAYS", 18, 24, "e.g. de-by_de; empty for none"},
    {FormField::kPlannerSize, "PLANNER SIZE", 19, 1, "B booklet, P pocket, W wallet"},
    {FormField::kPlannerMonth, "PLANNER MONTH", 20, 2, "01 to 12, or 00 for the whole year"},
    {FormField::kPlannerYear, "PLANNER YEAR", 21, 4, "1800 to 2399"},
}};

// The natal file's line of each field, in field order (the name is line 1).
constexpr std::array<int, kFormFieldCount> kFileLines = {1, 2,  3,  4,  6,  7,  8,  21, 5,
                                                         9, 10, 11, 22, 12, 23, 13, 14, 15};

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// Built from the same constants the checks compare with, so the message follows when the limits
// change. Birth dates and the planner year share it.
std::string YearRange() {
  return "years " + std::to_string(astro::kFirstYear) + " to " + std::to_string(astro::kLastYear) +
         " only";
}

// Tests neither for other characters nor for overflow: callers first make sure of digits only and
// of at most four of them. An empty run would give 0.
int DigitsValue(std::string_view digits) {
  int value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

// Splits "a<sep>b<sep>c" into three runs of digits.
bool ThreeNumbers(std::string_view text, char separator, std::array<std::string_view, 3>& parts) {
  // The third part is all that remains, so a surplus separator ends up in it and fails the digit
  // test: "1-2-3-4" leaves "3-4".
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t end = i < 2 ? text.find(separator) : text.size();
    if (end == std::string_view::npos) return false;
    parts[i] = text.substr(0, end);
    if (!AllDigits(parts[i])) return false;
    // Only the first two parts have a separator to skip. Taking end + 1 after the third would
    // remove more than the view holds.
    text.remove_prefix(i < 2 ? end + 1 : end);
  }
  return true;
}

// Looks at the length alone; whether the characters are digits has to be tested separately, as
// ThreeNumbers does for dates.
bool ShortNumber(std::string_view digits) { return digits.size() == 1 || digits.size() == 2; }

// Blanks at both ends are dropped and those inside are kept. The caller supplies the message for
// an empty text, and value is then left as it was.
std::string TakeText(std::string_view text, std::string_view missing, std::string& value) {
  const std::string_view trimmed = TrimBlanks(text);
  if (trimmed.empty()) return std::string(missing);
  value = std::string(trimmed);
  return "";
}

// The place of the four-digit part tells the two notations apart. "5.3.1990" has no '-', so the
// second form splits it into 5, 3 and 1990 and takes them as day, month and year.
std::string TakeDate(std::string_view text, int& year, int& month, int& day) {
  const std::string_view t = TrimBlanks(text);
  if (t.empty()) return "enter the date as YYYY-MM-DD or DD.MM.YYYY";
  std::array<std::string_view, 3> p;
  std::string_view y, m, d;
  // A failed split can leave parts of p filled. That does no harm, because the sizes are looked at
  // only after a split that has set all three.
  if (ThreeNumbers(t, '-', p) && p[0].size() == 4 && ShortNumber(p[1]) && ShortNumber(p[2])) {
    y = p[0], m = p[1], d = p[2];
  } else if (ThreeNumbers(t, '.', p) && p[2].size() == 4 && ShortNumber(p[0]) &&
             ShortNumber(p[1])) {
    d = p[0], m = p[1], y = p[2];
  } else {
    return "write it as YYYY-MM-DD or DD.MM.YYYY";
  }
  const int yy = DigitsValue(y), mm = DigitsValue(m), dd = DigitsValue(d);
  // Year and month are checked before DaysInMonth is asked, and the month also has to be 1 to 12
  // before it indexes kMonthNames below. "2023-02-29" passes both, gets 28 days and is refused for
  // its day.
  if (yy < astro::kFirstYear || yy > astro::kLastYear) return YearRange();
  if (mm < 1 || mm > 12) return "months run from 01 to 12";
  const int days = astro::DaysInMonth(yy, mm);
  if (dd < 1 || dd > days)
    return std::string(kMonthNames[static_cast<std::size_t>(mm - 1)]) + " " + std::to_string(yy) +
           " has only " + std::to_string(days) + " days";
  // Stored together at the very end, so a refused date never leaves a new year beside an old
  // month.
  year = yy, month = mm, day = dd;
  return "";
}

// Hours may have one digit, minutes need two: "7:05" and "7.05" are taken, "7:5" is refused.
std::string TakeTime(std::string_view text, int& hour, int& minute) {
  const std::string_view t = TrimBlanks(text);
  if (t.empty()) return "enter the time as HH:MM";
  std::size_t colon = t.find(':');
  if (colon == std::string_view::npos) colon = t.find('.');
  // The test for a missing separator must come first, since the others cut the text at that
  // position.
  if (colon == std::string_view::npos || !ShortNumber(t.substr(0, colon)) ||
      !AllDigits(t.substr(0, colon)) || t.size() - colon - 1 != 2 ||
      !AllDigits(t.substr(colon + 1)))
    return "write it as HH:MM, 24-hour clock";
  const int h = DigitsValue(t.substr(0, colon)), m = DigitsValue(t.substr(colon + 1));
  if (h > 23) return "hours run from 00 to 23";
  if (m > 59) return "minutes run from 00 to 59";
  hour = h, minute = m;
  return "";
}

// The size of the number a text starts with, after a sign or a UTC prefix,
// to tell a value out of range from a text that is no value at all.
double LeadingMagnitude(std::string_view text) {
  text = TrimBlanks(text);
  for (const std::string_view prefix : {"UTC", "utc", "GMT", "gmt"})
    if (text.substr(0, prefix.size()) == prefix) text = TrimBlanks(text.substr(prefix.size()));
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  double value = 0;
  // A text without a readable number counts as 0, which exceeds no limit, so the callers answer it
  // with the message on notation instead of the one on range.
  return astro::ReadNumber(text, value) ? std::fabs(value) : 0.0;
}

std::string TakeOffset(std::string_view text, double& hours) {
  std::string t(TrimBlanks(text));
  if (t.empty()) return "enter the offset from UTC, e.g. +01:00";
  // "+0530" as clocks are often written.
  const std::size_t digitsAt = (t.front() == '+' || t.front() == '-') ? 1 : 0;
  // Only a sign and exactly four digits get the colon: "+0530" becomes "+05:30" and "0530" becomes
  // "05:30". Anything else goes to the parser as typed.
  if (t.size() == digitsAt + 4 && AllDigits(std::string_view(t).substr(digitsAt)))
    t.insert(digitsAt + 2, 1, ':');
  double value = 0;
  if (!astro::ParseUtcOffset(t, value)) {
    // Reached only after the parser has refused the text; the size then merely chooses between two
    // messages and never lets a value through.
    if (LeadingMagnitude(t) > 14.0) return "at most 14 hours from UTC";
    return "write +01:00, -05:00 or +5.5";
  }
  // 5.51 hours would be 330.6 minutes and is refused; 5.75 hours are 345 minutes and pass.
  if (!astro::IsWholeMinutes(value)) return "whole minutes only, e.g. +05:45";
  hours = astro::RoundToMinute(value);
  return "";
}

// The flag chooses the parser, the limit and the wording together, so latitude and longitude
// follow the same steps.
std::string TakeAngle(std::string_view text, bool latitude, double& degrees) {
  const std::string_view t = TrimBlanks(text);
  if (t.empty())
    return latitude ? "enter the latitude, e.g. 51.5N" : "enter the longitude, e.g. 0.12W";
  double value = 0;
  const bool ok = latitude ? astro::ParseLatitude(t, value) : astro::ParseLongitude(t, value);
  if (!ok) {
    const double limit = latitude ? 90.0 : 180.0;
    // A leading 95 in a refused latitude is over 90 and gets the range message; in a refused
    // longitude it is under 180, so the notation must be at fault.
    if (LeadingMagnitude(t) > limit)
      return latitude ? "at most 90 degrees north or south" : "at most 180 degrees east or west";
    return latitude ? "write 51.5N, 51N30 or -33.87 (south negative)"
                    : "write 0.12W, 0W07 or -0.12 (west negative)";
  }
  degrees = value;
  return "";
}

// "Europe/London"; an empty zone leaves the offset to the person.
std::string TakeZone(std::string_view text, std::string& zone) {
  const std::string_view t = TrimBlanks(text);
  if (!t.empty() && !astro::IsZoneName(t)) return "write it as Area/City";
  zone = std::string(t);
  return "";
}

// A region of the holiday library ("au-vic_en-gb"); empty for none.
std::string TakeHolidayRegion(std::string_view text, std::string& region) {
  const std::string_view t = TrimBlanks(text);
  if (!t.empty() && !public_holidays::IsRegion(t)) return "no such region, e.g. de-by_de";
  region = std::string(t);
  return "";
}

// Exactly four digits are asked for, so "27" is never taken for a year of some century.
std::string TakeYear(std::string_view text, int& year) {
  const std::string_view t = TrimBlanks(text);
  if (t.empty()) return "enter the year, e.g. 2027";
  if (t.size() != 4 || !AllDigits(t)) return "write the year with 4 digits";
  const int y = DigitsValue(t);
  if (y < astro::kFirstYear || y > astro::kLastYear) return YearRange();
  year = y;
  return "";
}

// "51.5N", "0.12W", "33.868800S": decimal degrees to the file's six decimals
// with the compass letter, so that reading the text back gives the value.
std::string DegreesText(double degrees, char positive, char negative) {
  // The sign goes into the compass letter, hence the absolute value. The fixed decimals also guard
  // the loop below: it stops at the point at the latest, so "10.000000" shrinks to "10." and then
  // "10", never to "1".
  std::string text = astro::FormatFixed(std::fabs(degrees), 6);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  // A tiny negative value that rounds to "0" gets the positive letter, so zero is always shown as
  // 0N or 0E.
  return text + (degrees < 0 && text != "0" ? negative : positive);
}

}  // namespace

const std::array<FieldSpec, kFormFieldCount>& FormFields() { return kFields; }

// The enum value is used as an index without a bounds check, so the argument must be one of the
// named fields.
const FieldSpec& SpecOf(FormField field) { return kFields[static_cast<std::size_t>(field)]; }

// The birth date, 10 wide, fills columns 20 to 29, so its message starts at column 32 and has 49
// columns up to 80.
int MessageColumn(FormField field) { return kFieldColumn + SpecOf(field).width + 2; }

int MessageWidth(FormField field) { return 80 - MessageColumn(field) + 1; }

// Every reader gets a reference to the one member it may change, and a refused text therefore
// leaves all of d untouched.
std::string TakeField(FormField field, std::string_view text, NatalDetails& d) {
  switch (field) {
    case FormField::kName: return TakeText(text, "enter the name", d.name);
    case FormField::kBaseName: {
      // The canonical form is both checked and stored, so baseName may differ from what was typed.
      const std::string base = siblings::CanonicalBaseName(text);
      std::string problem = siblings::BaseNameProblem(base);
      if (problem.empty()) d.baseName = base;
      return problem;
    }
    case FormField::kBirthDate: return TakeDate(text, d.birthYear, d.birthMonth, d.birthDay);
    case FormField::kBirthTime: return TakeTime(text, d.birthHour, d.birthMinute);
    case FormField::kBirthOffset: return TakeOffset(text, d.birthUtcOffset);
    case FormField::kBirthPlace: return TakeText(text, "enter the name of the place", d.birthPlace);
    case FormField::kBirthLatitude: return TakeAngle(text, true, d.birthLatitude);
    case FormField::kBirthLongitude: return TakeAngle(text, false, d.birthLongitude);
    case FormField::kUsePlace: return TakeText(text, "enter the name of the place", d.usePlace);
    case FormField::kUseLatitude: return TakeAngle(text, true, d.useLatitude);
    case FormField::kUseLongitude: return TakeAngle(text, false, d.useLongitude);
    case FormField::kUseOffset: return TakeOffset(text, d.useUtcOffset);
    case FormField::kBirthZone: return TakeZone(text, d.birthZone);
    case FormField::kUseZone: return TakeZone(text, d.useZone);
    case FormField::kHolidayRegion: return TakeHolidayRegion(text, d.holidayRegion);
    case FormField::kPlannerSize: {
      const std::string_view t = TrimBlanks(text);
      if (t.empty()) return "enter B, P or W";
      // Indexing t[0] relies on the empty test above. Only a single lower-case letter is raised;
      // for a longer text such as "BP" the letter is still 'B', and it is the size test below that
      // refuses it.
      const char letter =
          t.size() == 1 && t[0] >= 'a' && t[0] <= 'z' ? static_cast<char>(t[0] - 'a' + 'A') : t[0];
      if (t.size() != 1 || astro::PlannerSizeName(letter).empty())
        return "B booklet, P pocket or W wallet only";
      d.plannerSize = letter;
      return "";
    }
    case FormField::kPlannerMonth: {
      const std::string_view t = TrimBlanks(text);
      if (t.empty()) return "enter 01 to 12, or 00 for the whole year";
      // The length test keeps DigitsValue to two digits. "0" and "00" both store 0, the whole
      // year.
      if (!ShortNumber(t) || !AllDigits(t) || DigitsValue(t) > 12)
        return "01 to 12, or 00 for the whole year";
      d.plannerMonth = DigitsValue(t);
      return "";
    }
    case FormField::kPlannerYear: return TakeYear(text, d.plannerYear);
  }
  return "";
}

// The name's form is settled before a file is looked for. The answer holds only for the moment of
// the call, which is why DetailsFromForm asks again at saving.
std::string CheckNewBaseName(std::string_view text, const DosFiles& files) {
  const std::string base = siblings::CanonicalBaseName(text);
  std::string problem = siblings::BaseNameProblem(base);
  if (!problem.empty()) return problem;
  const std::string fileName = astro::NatalFileName(base);
  if (files.Exists(fileName)) return fileName + " exists already: choose another name";
  return "";
}

std::string FieldText(FormField field, const NatalDetails& d) {
  using astro::FormatPadded;
  switch (field) {
    case FormField::kName: return d.name;
    case FormField::kBaseName: return d.baseName;
    case FormField::kBirthDate:
      // Padding gives the ISO notation whichever way the date was typed: 5.3.1990 comes back as
      // 1990-03-05.
      return FormatPadded(d.birthYear, 4) + "-" + FormatPadded(d.birthMonth, 2) + "-" +
             FormatPadded(d.birthDay, 2);
    case FormField::kBirthTime:
      return FormatPadded(d.birthHour, 2) + ":" + FormatPadded(d.birthMinute, 2);
    case FormField::kBirthOffset: return astro::FormatUtcOffset(d.birthUtcOffset);
    case FormField::kBirthPlace: return d.birthPlace;
    case FormField::kBirthLatitude: return DegreesText(d.birthLatitude, 'N', 'S');
    case FormField::kBirthLongitude: return DegreesText(d.birthLongitude, 'E', 'W');
    case FormField::kUsePlace: return d.usePlace;
    case FormField::kUseLatitude: return DegreesText(d.useLatitude, 'N', 'S');
    case FormField::kUseLongitude: return DegreesText(d.useLongitude, 'E', 'W');
    case FormField::kUseOffset: return astro::FormatUtcOffset(d.useUtcOffset);
    case FormField::kBirthZone: return d.birthZone;
    case FormField::kUseZone: return d.useZone;
    case FormField::kHolidayRegion: return d.holidayRegion;
    case FormField::kPlannerSize: return std::string(1, d.plannerSize);
    case FormField::kPlannerMonth: return FormatPadded(d.plannerMonth, 2);
    case FormField::kPlannerYear: return FormatPadded(d.plannerYear, 4);
  }
  return "";
}

NatalForm NewPersonForm(std::string_view baseName, const CalendarDate& today) {
  NatalForm form;
  form.newPerson = true;
  form[FormField::kBaseName] = siblings::CanonicalBaseName(baseName);
  // Planners are made ahead of time: next month is the usual choice.
  const bool december = today.month >= 12;
  form[FormField::kPlannerSize] = "B";
  // In November this gives "12" with the same year; in December it gives "01", and the line below
  // moves on to the next year.
  form[FormField::kPlannerMonth] = astro::FormatPadded(december ? 1 : today.month + 1, 2);
  form[FormField::kPlannerYear] = astro::FormatPadded(december ? today.year + 1 : today.year, 4);
  return form;
}

NatalForm FormFromDetails(const NatalDetails& details) {
  NatalForm form;
  form.newPerson = false;
  for (const FieldSpec& def : kFields) form[def.field] = FieldText(def.field, details);
  return form;
}

// Fields ahead of the wrong one are already stored when a problem is returned, so details may be
// used only after std::nullopt.
std::optional<FormProblem> DetailsFromForm(const NatalForm& form, const DosFiles& files,
                                           NatalDetails& details) {
  for (const FieldSpec& def : kFields) {
    const std::string& text = form[def.field];
    std::string problem;
    if (def.field == FormField::kBaseName && form.newPerson)
      problem = CheckNewBaseName(text, files);
    // CheckNewBaseName only judges the name; TakeField still has to run after it to store
    // baseName.
    if (problem.empty()) problem = TakeField(def.field, text, details);
    if (!problem.empty()) return FormProblem{def.field, problem};
  }
  return std::nullopt;
}

NatalForm FormFromFileBytes(std::string_view baseName, std::string_view bytes,
                            std::string& problem) {
  astro::NatalFileContents contents = astro::ReadNatalFile(bytes);
  problem = contents.error;
  // One past the last line means that no line is wrong, so the clearing loop below leaves every
  // field alone.
  int firstBadLine = astro::kNatalFileLines + 1;
  if (!contents.ok()) {
    // The reader gives up on a short file before it says which line is
    // wrong; padded out to full length, only a wrong line stops it.
    std::string padded(bytes);
    // An unfinished last line is ended first. Otherwise the first added line break would only
    // close it, and the text would stay one line short.
    if (!padded.empty() && padded.back() != '\n') padded += "\r\n";
    const std::size_t lines = SplitLines(padded).size();
    for (std::size_t i = lines; i < static_cast<std::size_t>(astro::kNatalFileLines); ++i)
      padded += "\r\n";
    // The values now come from the padded reading, while problem keeps the message of the first
    // one, even if this reading succeeds.
    contents = astro::ReadNatalFile(padded);
    const std::string_view lineMark = "Line ";
    std::string_view rest = contents.error;
    int line = 0;
    if (bytes.empty())
      firstBadLine = 1;
    else if (rest.substr(0, lineMark.size()) == lineMark) {
      rest.remove_prefix(lineMark.size());
      // An error that names no line leaves firstBadLine past the end, and the form then shows
      // whatever the reader put into details.
      if (astro::ReadInteger(rest, line)) firstBadLine = line;
    }
  }
  NatalForm form = FormFromDetails(contents.details);
  for (const FieldSpec& def : kFields)
    if (kFileLines[static_cast<std::size_t>(def.field)] >= firstBadLine) form[def.field].clear();
  // The name the file was opened by replaces whatever its second line says, and is set even when
  // that line was cleared.
  form[FormField::kBaseName] = siblings::CanonicalBaseName(baseName);
  // Whatever bytes line 1 holds, the field shows one line of text.
  form[FormField::kName] = std::string(TrimBlanks(astro::OneLine(form[FormField::kName])));
  return form;
}

}  // namespace orbidex::rezazeva
