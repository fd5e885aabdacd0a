/*
 * Writes and reads a text file in which the line number decides what a line means. NatalFileBytes
 * appends the lines strictly in order, and NatalReader fetches them by number, checks their labels
 * and stores the values straight into the caller's result, so both sides depend on the same line
 * numbers and label table. Reading runs ValidateNatalDetails on the details before it goes on to
 * the chart. Writing makes no such check, so the details should be validated first. Several lines
 * are written for people only and are not read back.
 */
#include "astro/natal_file/natal_file.h"

#include <cmath>

#include "astro/natal_file/coordinates.h"
#include "astro/natal_file/natal_points.h"
#include "astro/natal_file/text_fields.h"
#include "platform/cp437.h"
#include "platform/dos_names.h"
#include "print_layout/print_set_ups.h"

namespace orbidex::astro {

using namespace orbidex::literals;

namespace {

// The reader compares this with the whole value of its line, so changing it makes every file
// already written unreadable.
constexpr std::string_view kFormatMark = "ORBIDEX NATAL 1";
// The longest label has 17 characters, which leaves at least one blank before the value.
// LabelledLine would cut off a label longer than this width, and the reader would then not find
// it.
constexpr std::size_t kLabelWidth = 18;

// Labels of lines 2 to 20, in file order.
enum DetailLine {
  // The entries after this one count up by one, so each value is a line number counted from 1. A
  // new entry in the middle moves all later lines and needs its label at the same place in kLabels
  // and its line at the same place in NatalFileBytes.
  kBaseNameLine = 2,
  kBirthDateLine,
  kBirthTimeLine,
  kBirthOffsetLine,
  kBirthPlaceLine,
  kBirthLatitudeLine,
  kBirthLongitudeLine,
  kUsePlaceLine,
  kUseLatitudeLine,
  kUseLongitudeLine,
  kUseOffsetLine,
  kSizeLine,
  kMonthLine,
  kYearLine,
  kBirthUtLine,
  kJulianDayLine,
  kEphemerisLine,
  kHouseSystemLine,
  kFormatLine,
  kBirthZoneLine,
  kUseZoneLine,
  kHolidayRegionLine,
};

constexpr std::array<std::string_view, 22> kLabels = {
    "Base name:",     "Birth date:",     "Birth time:",      "Birth UTC offset:",
    "Birth place:",   "Birth latitude:", "Birth longitude:", "Place of use:",
    "Use latitude:",  "Use longitude:",  "Use UTC offset:",  "Planner size:",
    "Planner month:", "Planner year:",   "Birth time UT:",   "Julian day UT:",
    "Ephemeris:",     "House system:",   "File format:",     "Birth time zone:",
    "Use time zone:", "Holiday region:",
};

std::string_view LabelOf(int line) { return kLabels[static_cast<std::size_t>(line - 2)]; }

std::string LabelledLine(int line, std::string_view value) {
  std::string text(LabelOf(line));
  text.resize(kLabelWidth, ' ');
  text += value;
  return text;
}

std::string DateText(int year, int month, int day) {
  return FormatPadded(year, 4) + "-" + FormatPadded(month, 2) + "-" + FormatPadded(day, 2);
}

std::string TimeText(int hour, int minute) {
  return FormatPadded(hour, 2) + ":" + FormatPadded(minute, 2);
}

// A field must stay on one line, since the reader goes by line number. The outer blanks go because
// the reader trims the value too, and so the text comes back as it was written.
std::string CleanField(std::string_view text) { return std::string(TrimBlanks(OneLine(text))); }

// "10°22'07\"": the position within the sign, truncated to the second.
std::string PositionWithSeconds(double longitude) {
  // Signs count from 1, so a longitude of 95.5 in sign 4 leaves 95.5 - 90 = 5.5 degrees, which
  // prints as 5 degrees 30 minutes with a blank for the leading zero.
  const double within = NormalizeDegrees(longitude) - 30.0 * (SignOfLongitude(longitude) - 1);
  // The small addition lifts a value that rounding error left just under a whole second, which the
  // floor would otherwise cut by a full second.
  int total = static_cast<int>(std::floor(within * 3600.0 + 1e-6));
  // Holds the result at 29 degrees 59 minutes 59 seconds, so that a position at the very end of a
  // sign never shows as 30 degrees of that sign.
  if (total >= 30 * 3600) total = 30 * 3600 - 1;
  std::string text = FormatPadded(total / 3600, 2);
  if (text[0] == '0') text[0] = ' ';
  text += "°"_cp;
  text += FormatPadded(total / 60 % 60, 2) + "'" + FormatPadded(total % 60, 2) + "\"";
  return text;
}

// "  280.368920, Sun       Capricorn   10°22'07\"  +1.019434": a number, a
// comma and a text, as the shell reads lines 25 to 48.
std::string PositionLine(double longitude, std::string_view label, const double* speed) {
  std::string number = FormatFixed(longitude, 6);
  // Right-aligns the number in 12 columns. The test comes first because the sizes are unsigned,
  // and 12 minus a larger size would wrap to a huge count.
  std::string text(number.size() < 12 ? 12 - number.size() : 0, ' ');
  text += number + ", ";
  std::string name(label);
  // Pads a short name and cuts a long one to 10 characters. The reader looks for the full label,
  // so a label over 10 characters could not be read back.
  name.resize(10, ' ');
  std::string sign(SignName(SignOfLongitude(longitude)));
  sign.resize(12, ' ');
  text += name + sign + PositionWithSeconds(longitude);
  // The motion must stay the last item on the line, because Position takes it from behind the last
  // blank.
  if (speed) text += "  " + FormatSigned(*speed, 6);
  return text;
}

bool InRange(double value, double low, double high) {
  return std::isfinite(value) && value >= low && value <= high;
}

bool ValidOffset(double hours) { return InRange(hours, -14.0, 14.0) && IsWholeMinutes(hours); }

// Reads one file line by line number, with messages that name the line.
class NatalReader {
 public:
  NatalReader(std::string_view bytes, NatalFileContents& out)
      : lines_(SplitLines(bytes)), out_(out) {}

  // Returns false so that a caller can record the error and leave in one statement.
  bool Fail(int line, std::string_view what) {
    out_.error = "Line " + std::to_string(line) + " of the natal file: " + std::string(what);
    return false;
  }

  bool Read() {
    if (lines_.empty()) {
      out_.error = "The natal file is empty.";
      return false;
    }
    if (lines_.size() < static_cast<std::size_t>(kNatalFileLines)) {
      // Still read what is there, so the caller can show the details.
      ReadDetails();
      // Replaces any message ReadDetails has left, so a short file is reported by its length
      // whether or not its details were good.
      out_.error = "The natal file is incomplete: " + std::to_string(lines_.size()) +
                   (lines_.size() == 1 ? " line, " : " lines, ") + std::to_string(kNatalFileLines) +
                   " expected.";
      return false;
    }
    return ReadDetails() && ReadPositions();
  }

 private:
  bool Has(int line) const { return static_cast<std::size_t>(line) <= lines_.size(); }
  std::string_view Line(int line) const { return lines_[static_cast<std::size_t>(line - 1)]; }

  // Checks that the line exists because ReadDetails also runs on files that are too short. The
  // label must match exactly, but the number of blanks after it does not matter. The value is a
  // view of the line, not a copy.
  bool Value(int line, std::string_view& value) {
    if (!Has(line)) return Fail(line, "missing.");
    const std::string_view text = Line(line);
    const std::string_view label = LabelOf(line);
    if (text.substr(0, label.size()) != label)
      return Fail(line, "\"" + std::string(label) + "\" expected.");
    value = TrimBlanks(text.substr(label.size()));
    return true;
  }

  // Checks the form only: 2023-02-30 passes here and is refused later by ValidateNatalDetails.
  bool Date(int line, int& year, int& month, int& day) {
    std::string_view value;
    if (!Value(line, value)) return false;
    std::string_view rest = value;
    if (!ReadInteger(rest, year) || rest.empty() || rest.front() != '-') return Bad(line, "date");
    rest.remove_prefix(1);
    if (!ReadInteger(rest, month) || rest.empty() || rest.front() != '-') return Bad(line, "date");
    rest.remove_prefix(1);
    if (!ParseInteger(rest, day)) return Bad(line, "date");
    return true;
  }

  // As with Date, the range is left to ValidateNatalDetails, so 25:00 gets through here.
  bool Time(int line, int& hour, int& minute) {
    std::string_view value;
    if (!Value(line, value)) return false;
    std::string_view rest = value;
    if (!ReadInteger(rest, hour) || rest.empty() || rest.front() != ':') return Bad(line, "time");
    rest.remove_prefix(1);
    if (!ParseInteger(rest, minute)) return Bad(line, "time");
    return true;
  }

  bool Offset(int line, double& hours) {
    std::string_view value;
    if (!Value(line, value)) return false;
    if (!ParseUtcOffset(value, hours)) return Bad(line, "UTC offset");
    return true;
  }

  // A decimal number first; the rest of the line is for the reader's eyes.
  bool Number(int line, double& number) {
    std::string_view value;
    if (!Value(line, value)) return false;
    if (!ReadNumber(value, number)) return Bad(line, "number");
    return true;
  }

  // Reads the number at the front and ignores what follows, so "00 (whole year)" gives 0.
  bool Integer(int line, int& number) {
    std::string_view value;
    if (!Value(line, value)) return false;
    if (!ReadInteger(value, number)) return Bad(line, "number");
    return true;
  }

  bool Text(int line, std::string& text) {
    std::string_view value;
    if (!Value(line, value)) return false;
    text = std::string(value);
    return true;
  }

  bool Bad(int line, std::string_view what) {
    return Fail(line, "not a valid " + std::string(what) + ".");
  }

  bool ReadDetails() {
    NatalDetails& d = out_.details;
    // The name is the whole first line, without a label and untrimmed, just as it is written.
    d.name = std::string(Line(kNatalNameLine));
    std::string_view size;
    // The chain stops at the first bad line, so the fields before it are filled and the later ones
    // keep their defaults.
    if (!(Text(kBaseNameLine, d.baseName) &&
          Date(kBirthDateLine, d.birthYear, d.birthMonth, d.birthDay) &&
          Time(kBirthTimeLine, d.birthHour, d.birthMinute) &&
          Offset(kBirthOffsetLine, d.birthUtcOffset) && Text(kBirthPlaceLine, d.birthPlace) &&
          Number(kBirthLatitudeLine, d.birthLatitude) &&
          Number(kBirthLongitudeLine, d.birthLongitude) && Text(kUsePlaceLine, d.usePlace) &&
          Number(kUseLatitudeLine, d.useLatitude) && Number(kUseLongitudeLine, d.useLongitude) &&
          Offset(kUseOffsetLine, d.useUtcOffset) && Value(kSizeLine, size)))
      return false;
    // Must come before front(), which is undefined on an empty view. Only the first letter counts;
    // the size name in brackets after it is ignored.
    if (size.empty()) return Bad(kSizeLine, "planner size");
    d.plannerSize = size.front();
    if (!(Integer(kMonthLine, d.plannerMonth) && Integer(kYearLine, d.plannerYear))) return false;
    // Runs before the chart values and the zones are read, so details that fail here leave the
    // zones empty.
    const std::string problem = ValidateNatalDetails(d);
    if (!problem.empty()) {
      out_.error = "The natal file's details are not valid: " + problem;
      return false;
    }
    NatalChart& c = out_.chart;
    // Taken as it stands and not compared with the birth time. The UT line before it and the
    // ephemeris line after it are not read at all.
    if (!Number(kJulianDayLine, c.julianDayUt)) return false;
    std::string_view system;
    if (!Value(kHouseSystemLine, system)) return false;
    // Only the first word is compared, so the rest of the wording is free. The houseSystem text
    // given to NatalFileBytes must therefore begin with "Placidus" or "Equal", in that case, or
    // the file cannot be read back.
    if (system.substr(0, 8) == "Placidus")
      c.equalHouses = false;
    else if (system.substr(0, 5) == "Equal")
      c.equalHouses = true;
    else
      return Bad(kHouseSystemLine, "house system");
    std::string_view format;
    if (!Value(kFormatLine, format)) return false;
    if (format != kFormatMark) return Fail(kFormatLine, "not a natal file of this format.");
    return Zone(kBirthZoneLine, d.birthZone) && Zone(kUseZoneLine, d.useZone) &&
           Zone(kHolidayRegionLine, d.holidayRegion);
  }

  // Files written before the zones (and the holiday region) were asked for
  // leave these lines empty.
  bool Zone(int line, std::string& zone) {
    zone.clear();
    // Only an empty or absent line is excused; a line with any text must carry its label, as Text
    // goes through Value.
    if (!Has(line) || TrimBlanks(Line(line)).empty()) return true;
    return Text(line, zone);
  }

  // One of lines 25 to 48: a longitude, a comma or blanks, then the label.
  bool Position(int line, std::string_view label, double& longitude, double* speed) {
    std::string_view text = Line(line);
    // 360 itself is refused, as it is the same direction as 0.
    if (!ReadNumber(text, longitude) || longitude < 0 || longitude >= 360)
      return Fail(line, "a longitude from 0 to 360 degrees expected.");
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == ',') text = TrimBlanks(text.substr(1));
    // The label must be followed by a blank or the end of the line, or "House 1" would also accept
    // the line of "House 12".
    if (text.substr(0, label.size()) != label ||
        (text.size() > label.size() && text[label.size()] != ' '))
      return Fail(line, "\"" + std::string(label) + "\" expected after the longitude.");
    // Null for the angles and cusps, which have no motion. The sign and position between label and
    // motion are skipped, so a change to them by hand has no effect.
    if (speed) {
      const std::size_t blank = text.find_last_of(' ');
      if (blank == std::string_view::npos || !ParseNumber(text.substr(blank + 1), *speed))
        return Fail(line, "the daily motion is missing at the end.");
    }
    return true;
  }

  bool ReadPositions() {
    NatalChart& c = out_.chart;
    for (int b = 0; b < kBodyCount; ++b) {
      const auto i = static_cast<std::size_t>(b);
      if (!Position(kNatalLongitudeLine + b, BodyName(b), c.longitudes[i], &c.speeds[i]))
        return false;
    }
    if (!Position(kNatalAnglesLine, NatalPointName(kAscendantPoint), c.ascendant, nullptr) ||
        !Position(kNatalAnglesLine + 1, NatalPointName(kMidheavenPoint), c.midheaven, nullptr))
      return false;
    for (int h = 1; h <= 12; ++h) {
      const std::string label = "House " + std::to_string(h);
      if (!Position(kNatalAnglesLine + 1 + h, label, c.cusps[static_cast<std::size_t>(h - 1)],
                    nullptr))
        return false;
    }
    return true;
  }

  // Views, not copies, so the file's bytes must stay in place while the reader is in use.
  std::vector<std::string_view> lines_;
  NatalFileContents& out_;
};

}  // namespace

// An unknown letter gives an empty name, which ValidateNatalDetails uses as its test of the size.
std::string_view PlannerSizeName(char sizeLetter) {
  const PlannerSize* size = PlannerSizeOf(sizeLetter);
  return size ? size->name : "";
}

// Reports only the first problem, in the order of the checks. The place names, the zones and the
// holiday region are not checked.
std::string ValidateNatalDetails(const NatalDetails& d) {
  if (TrimBlanks(d.name).empty()) return "The person's name is empty.";
  if (d.baseName.empty() || d.baseName.size() > 8)
    return "The file name must have 1 to 8 characters.";
  for (const char c : d.baseName)
    if (!IsDosNameChar(c))
      return "The file name may hold only letters, digits and " + std::string(kDosNamePunctuation) +
             ".";
  // The limit applies to the local date, so the instant in UT may fall just outside: 1800-01-01
  // 00:30 at +01:00 is 1799-12-31 23:30 UT.
  if (d.birthYear < kFirstYear || d.birthYear > kLastYear)
    return "Birth years from 1800 to 2399 can be computed.";
  if (!IsValidDate(d.birthYear, d.birthMonth, d.birthDay))
    return "The birth date " + DateText(d.birthYear, d.birthMonth, d.birthDay) + " does not exist.";
  if (d.birthHour < 0 || d.birthHour > 23 || d.birthMinute < 0 || d.birthMinute > 59)
    return "The birth time must lie between 00:00 and 23:59.";
  if (!ValidOffset(d.birthUtcOffset))
    return "The birth UTC offset must lie within 14 hours of UTC, in whole minutes.";
  if (!InRange(d.birthLatitude, -90, 90)) return "The birth latitude must lie between 90S and 90N.";
  if (!InRange(d.birthLongitude, -180, 180))
    return "The birth longitude must lie between 180W and 180E.";
  if (!InRange(d.useLatitude, -90, 90))
    return "The latitude of the place of use must lie between 90S and 90N.";
  if (!InRange(d.useLongitude, -180, 180))
    return "The longitude of the place of use must lie between 180W and 180E.";
  if (!ValidOffset(d.useUtcOffset))
    return "The UTC offset of the place of use must lie within 14 hours of UTC, in whole minutes.";
  if (PlannerSizeName(d.plannerSize).empty()) return "The planner size must be B, P or W.";
  if (d.plannerMonth < 0 || d.plannerMonth > 12) return "The planner month must be 00 to 12.";
  if (d.plannerYear < kFirstYear || d.plannerYear > kLastYear)
    return "Planner years from 1800 to 2399 can be computed.";
  return "";
}

LocalDateTime BirthTimeUt(const NatalDetails& d) {
  // Rounded because the offset in hours may be inexact: 5:20 is stored as about 5.3333, and
  // cutting its product with 60 could give 319 minutes instead of 320.
  const std::int64_t offset = std::llround(d.birthUtcOffset * 60.0);
  const std::int64_t minutes =
      static_cast<std::int64_t>(DayNumber({d.birthYear, d.birthMonth, d.birthDay})) * 1440 +
      d.birthHour * 60 + d.birthMinute - offset;
  std::int64_t day = minutes / 1440;
  // Division cuts toward zero, so times before 1970 need one day less: 1969-12-31 22:00 UT is
  // minute -120, which gives day -1 and minute 1320 of that day.
  if (minutes % 1440 < 0) --day;
  const auto ofDay = static_cast<int>(minutes - day * 1440);
  const CivilDate date = DateFromDayNumber(static_cast<std::int32_t>(day));
  LocalDateTime ut;
  ut.year = date.year;
  ut.month = date.month;
  ut.day = date.day;
  ut.hour = ofDay / 60;
  ut.minute = ofDay % 60;
  return ut;
}

std::string NatalFileName(std::string_view baseName) {
  // For a name that is empty or all blanks the search returns npos, and adding 1 wraps to 0, so
  // the result is just ".NAT".
  return std::string(baseName.substr(0, baseName.find_last_not_of(' ') + 1)) + ".NAT";
}

// Each push_back makes the next line of the file, so their order is the layout and none may be
// left out, not even for an empty value.
std::string NatalFileBytes(const NatalDetails& d, const NatalChart& c,
                           const NatalChartTexts& texts) {
  std::vector<std::string> lines;
  lines.reserve(kNatalFileLines);
  lines.push_back(OneLine(d.name));
  const auto coordinate = [](double degrees, bool latitude) {
    // Only the decimal number is read back, so a coordinate with more than six decimals returns
    // rounded.
    return FormatFixed(degrees, 6) + " (" +
           (latitude ? FormatLatitude(degrees) : FormatLongitude(degrees)) + ")";
  };
  lines.push_back(LabelledLine(kBaseNameLine, CleanField(d.baseName)));
  lines.push_back(LabelledLine(kBirthDateLine, DateText(d.birthYear, d.birthMonth, d.birthDay)));
  lines.push_back(LabelledLine(kBirthTimeLine, TimeText(d.birthHour, d.birthMinute)));
  lines.push_back(LabelledLine(kBirthOffsetLine, FormatUtcOffset(d.birthUtcOffset)));
  lines.push_back(LabelledLine(kBirthPlaceLine, CleanField(d.birthPlace)));
  lines.push_back(LabelledLine(kBirthLatitudeLine, coordinate(d.birthLatitude, true)));
  lines.push_back(LabelledLine(kBirthLongitudeLine, coordinate(d.birthLongitude, false)));
  lines.push_back(LabelledLine(kUsePlaceLine, CleanField(d.usePlace)));
  lines.push_back(LabelledLine(kUseLatitudeLine, coordinate(d.useLatitude, true)));
  lines.push_back(LabelledLine(kUseLongitudeLine, coordinate(d.useLongitude, false)));
  lines.push_back(LabelledLine(kUseOffsetLine, FormatUtcOffset(d.useUtcOffset)));
  lines.push_back(LabelledLine(kSizeLine, std::string(1, d.plannerSize) + " (" +
                                              std::string(PlannerSizeName(d.plannerSize)) + ")"));
  lines.push_back(LabelledLine(
      kMonthLine, FormatPadded(d.plannerMonth, 2) + (d.plannerMonth == 0 ? " (whole year)" : "")));
  lines.push_back(LabelledLine(kYearLine, FormatPadded(d.plannerYear, 4)));
  const LocalDateTime ut = BirthTimeUt(d);
  lines.push_back(LabelledLine(
      kBirthUtLine, DateText(ut.year, ut.month, ut.day) + " " + TimeText(ut.hour, ut.minute)));
  lines.push_back(LabelledLine(kJulianDayLine, FormatFixed(c.julianDayUt, 6)));
  // This text, the house system and the pages go in as given, so each string must be a single
  // line.
  lines.push_back(LabelledLine(kEphemerisLine, texts.ephemeris));
  lines.push_back(LabelledLine(kHouseSystemLine, texts.houseSystem));
  lines.push_back(LabelledLine(kFormatLine, kFormatMark));
  // Without a zone or region the lines stay empty, as in the files of before.
  for (const auto& [line, zone] :
       {std::pair{kBirthZoneLine, &d.birthZone}, std::pair{kUseZoneLine, &d.useZone},
        std::pair{kHolidayRegionLine, &d.holidayRegion}}) {
    // Cleaned before the test, so that a name of blanks counts as empty.
    const std::string name = CleanField(*zone);
    lines.push_back(name.empty() ? std::string() : LabelledLine(line, name));
  }
  while (lines.size() < kNatalLongitudeLine - 2) lines.emplace_back();
  lines.push_back("   Longitude  Body      Sign        Position    Motion/day");
  for (int b = 0; b < kBodyCount; ++b) {
    const auto i = static_cast<std::size_t>(b);
    lines.push_back(PositionLine(c.longitudes[i], BodyName(b), &c.speeds[i]));
  }
  lines.push_back(PositionLine(c.ascendant, NatalPointName(kAscendantPoint), nullptr));
  lines.push_back(PositionLine(c.midheaven, NatalPointName(kMidheavenPoint), nullptr));
  for (int h = 1; h <= 12; ++h)
    lines.push_back(PositionLine(c.cusps[static_cast<std::size_t>(h - 1)],
                                 "House " + std::to_string(h), nullptr));
  // The pages must supply all the lines from 49 on, 222 in total; with fewer, the reader calls the
  // file incomplete.
  for (const std::string& page : texts.pages) lines.push_back(page);

  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

NatalFileContents ReadNatalFile(std::string_view bytes) {
  NatalFileContents contents;
  // The returned flag is not needed, because a failure also leaves its message in contents.error,
  // which ok() tests.
  NatalReader(bytes, contents).Read();
  return contents;
}

}  // namespace orbidex::astro
