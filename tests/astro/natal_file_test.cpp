/*
 * Checks that a chart computed from birth details survives being written to the 270-line natal
 * file and read back, and that broken files and details are refused. Most file tests share one
 * path: SampleDetails gives valid details, Chart computes from them, WriteNatalFile makes the
 * bytes, and Lines or ReadNatalFile takes these apart again. Details have to be changed before
 * Chart is called, since the chart and its pages follow from them. The NatalLines tests stand
 * apart and read single lines without a chart.
 */
#include "astro/natal_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "astro/chart_pages.h"
#include "astro/ephemeris.h"
#include "astro/natal_file/natal_lines.h"
#include "astro/natal_file/text_fields.h"
#include "platform/errors.h"
#include "sample_details.h"
#include "support/headless.h"
#include "print_layout/glyph_codes.h"

namespace orbidex::astro {
namespace {

using samples::SampleDetails;

NatalChart Chart(const NatalDetails& d) {
  NatalChart chart;
  std::string error;
  EXPECT_TRUE(ComputeNatalChart(d, chart, error)) << error;
  return chart;
}

// The lines are copied because callers pass temporaries such as the result of WriteNatalFile;
// views into those would dangle after the call.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (std::string_view line : SplitLines(bytes)) lines.emplace_back(line);
  return lines;
}

// The chart as the file keeps it: all but the node, computed on reading.
NatalChart WithoutNode(NatalChart c) {
  c.hasNode = false;
  c.node = 0;
  return c;
}

TEST(NatalChart, BirthTimeIsConvertedFromLocalTime) {
  NatalDetails d = SampleDetails();
  const NatalChart local = Chart(d);
  // 04:35 at UTC+05:30 is 23:05 UT the day before.
  d.birthDay = 22;
  d.birthHour = 23;
  d.birthMinute = 5;
  d.birthUtcOffset = 0;
  const NatalChart ut = Chart(d);
  // Compared exactly: the half hour in the offset may leave no rounding behind in the Julian Day.
  EXPECT_EQ(local.julianDayUt, ut.julianDayUt);
  for (int b = 0; b < kBodyCount; ++b)
    EXPECT_NEAR(SignedAngle(local.longitudes[b] - ut.longitudes[b]), 0.0, 1.0 / 3600) << b;
  BodyPosition sun;
  // BodyAt is asked directly as well, since the two charts would also agree if both went through
  // the same wrong conversion.
  ASSERT_TRUE(BodyAt(JulianDayUt({1987, 11, 22, 23, 5, 0}, 0), kSun, sun));
  EXPECT_NEAR(SignedAngle(local.longitudes[kSun] - sun.longitude), 0.0, 1.0 / 3600);
}

TEST(NatalFile, LayoutOfTheLinesTheShellReads) {
  const NatalDetails d = SampleDetails();
  const NatalChart c = Chart(d);
  const std::string bytes = WriteNatalFile(d, c);
  // Every line ends in CR LF and there are exactly 270.
  std::size_t crlf = 0;
  // Written as i + 1 < size because size - 1 would wrap round to a huge number for an empty
  // string.
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
    if (bytes[i] == '\r' && bytes[i + 1] == '\n') ++crlf;
  EXPECT_EQ(crlf, 270u);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  const auto lines = Lines(bytes);
  ASSERT_EQ(lines.size(), 270u);
  EXPECT_EQ(lines[0], "Ann Smith-Jones");
  // Lines 25 to 34 are read as a number followed by a text.
  for (int b = 0; b < kBodyCount; ++b) {
    const std::string& line = lines[24 + b];
    char* end = nullptr;
    // strtof leaves end at the first character it cannot use, which must be the comma. A float
    // near 240 steps by about 0.000015, well inside the 0.0001 allowed.
    const float value = std::strtof(line.c_str(), &end);
    EXPECT_NEAR(value, c.longitudes[b], 1e-4) << line;
    EXPECT_EQ(*end, ',') << line;
    EXPECT_NE(line.find(std::string(BodyName(b))), std::string::npos) << line;
  }
}

TEST(NatalFile, ChartPagesFitTheBookletFont) {
  NatalDetails wordy = SampleDetails();
  // 91 characters with a tab among them: the pages must keep to 50 columns and let no control code
  // through.
  wordy.name = std::string(70, 'N') + "\t" + std::string(20, 'M');
  wordy.birthPlace = "Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch, Anglesey";
  wordy.birthLatitude = 78.22;  // equal houses and their longer note
  for (const NatalDetails& d : {SampleDetails(), wordy}) {
    const NatalChart c = Chart(d);
    const auto lines = Lines(WriteNatalFile(d, c));
    ASSERT_EQ(lines.size(), 270u);
    bool sunGlyph = false;
    bool sunSignGlyph = false;
    const char sunSign = SignGlyph(SignOfLongitude(c.longitudes[kSun]));
    for (std::size_t i = 48; i < 270; ++i) {
      EXPECT_LE(lines[i].size(), 50u) << "line " << i + 1 << ": " << lines[i];
      for (char ch : lines[i]) {
        // Where char is signed, glyph codes above 127 are negative and would fail the comparison
        // with 32.
        const auto code = static_cast<unsigned char>(ch);
        EXPECT_TRUE(code >= 32 && code != 127) << "line " << i + 1;
      }
      // The positions table is on the first page: the Sun's row carries both glyphs.
      if (i < 48 + 74 && lines[i].find(BodyGlyph(kSun)) != std::string::npos &&
          lines[i].find("Sun") != std::string::npos) {
        sunGlyph = true;
        // The sign's glyph is looked for in the Sun's own row only; finding it elsewhere on the
        // page would prove nothing.
        sunSignGlyph = lines[i].find(sunSign) != std::string::npos;
      }
    }
    EXPECT_TRUE(sunGlyph);
    EXPECT_TRUE(sunSignGlyph);
    EXPECT_EQ(NatalChartPages(d, c).size(), 222u);
  }
}

// Typed accents stay in line 1, where the shell shows them; on the chart
// pages, which the booklet softfont prints, they lose their accents, since
// the font's codes above 127 are glyphs of the zodiac, boxes and degrees.
TEST(NatalFile, ChartPagesSpellAccentedNamesPlainly) {
  NatalDetails d = SampleDetails();
  // \x65 is a plain e, written as an escape because an e straight after \xA4 would be read as one
  // more hex digit.
  d.name = "Jos\x82 N\xA3\xA4\x65z";  // José Núñez
  d.birthPlace = "Z\x81rich";         // Zürich
  const auto lines = Lines(WriteNatalFile(d, Chart(d)));
  ASSERT_EQ(lines.size(), 270u);
  EXPECT_EQ(lines[0], d.name);
  bool name = false;
  bool place = false;
  for (std::size_t i = 48; i < 270; ++i) {
    name = name || lines[i].find("Jose Nunez") != std::string::npos;
    place = place || lines[i].find("Zurich") != std::string::npos;
    for (char ch : lines[i]) {
      const auto code = static_cast<unsigned char>(ch);
      // The accented letters typed above have the codes 129, 130, 163 and 164, all in this range;
      // the font's glyphs above 167 may stay.
      EXPECT_FALSE(code >= 128 && code <= 167) << "line " << i + 1 << ": " << lines[i];
    }
  }
  EXPECT_TRUE(name);
  EXPECT_TRUE(place);
}

TEST(NatalFile, RoundTrip) {
  for (const NatalDetails& d : [] {
         NatalDetails polar = SampleDetails();
         polar.baseName = "NORTH_1";
         polar.birthLatitude = 69.6492;
         polar.birthLongitude = 18.9553;
         polar.birthUtcOffset = -9.5;
         polar.plannerMonth = 0;
         polar.plannerSize = 'W';
         NatalDetails zoned = SampleDetails();
         zoned.birthZone = "Asia/Kolkata";
         zoned.useZone = "America/Toronto";
         return std::vector<NatalDetails>{SampleDetails(), polar, zoned};
       }()) {
    const NatalChart c = Chart(d);
    const NatalFileContents back = ReadNatalFile(WriteNatalFile(d, c));
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.details, d);
    EXPECT_EQ(back.chart, WithoutNode(c));
  }
}

TEST(NatalFile, BrokenFilesFailCleanly) {
  const NatalDetails d = SampleDetails();
  const std::string good = WriteNatalFile(d, Chart(d));
  const auto lines = Lines(good);
  // Stops at the last line, so join(1, 270) holds only 269 lines. The CR LF added in the case
  // "lines shifted" makes it 270 again, so the count passes and the shifted labels are what is
  // refused.
  const auto join = [&](std::size_t from, std::size_t count) {
    std::string out;
    for (std::size_t i = from; i < from + count && i < lines.size(); ++i) out += lines[i] + "\r\n";
    return out;
  };
  std::string binary;
  // 7919 modulo 256 is 239, an odd number, so the bytes run through all 256 values in turn. That
  // includes CR and LF, but 4000 bytes hold far too few of them for 270 lines.
  for (int i = 0; i < 4000; ++i) binary += static_cast<char>((i * 7919) % 256);
  std::string badLongitude = good;
  // The longitude takes ten characters and is followed by a comma and a blank, so it starts 12
  // before "Sun ". The replacement is ten characters too, so nothing after it moves.
  badLongitude.replace(badLongitude.find("Sun ") - 12, 10, "xx.yyyyyy,");
  std::string badDate = good;
  // This has the form of a date, but February never has 30 days, so checking the form alone would
  // let it pass.
  badDate.replace(badDate.find("1987-11-23"), 10, "1987-02-30");
  std::string strayZoneLine = good;
  strayZoneLine.replace(strayZoneLine.find("\r\n\r\n\r\n"), 2, "\r\nEurope/London");

  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"empty", "", "empty"},
      {"ten lines", join(0, 10), "incomplete"},
      {"all but the last line", join(0, 269), "incomplete"},
      {"binary", binary, "incomplete"},
      {"binary of many lines", std::string(300, '\n') + binary, "Line 2"},
      {"lines shifted", join(1, 270) + "\r\n", "Line 2"},
      {"bad longitude", badLongitude, "Line 25"},
      {"impossible date", badDate, "not valid"},
      {"bare NUL bytes", std::string(5000, '\0'), "incomplete"},
      {"a zone without its label", strayZoneLine, "Line 21"},
  };
  for (const Case& c : cases) {
    const NatalFileContents read = ReadNatalFile(c.bytes);
    EXPECT_FALSE(read.ok()) << c.what;
    EXPECT_NE(read.error.find(c.message), std::string::npos) << c.what << ": " << read.error;
  }
  // An incomplete file still yields the details it holds.
  const NatalFileContents partial = ReadNatalFile(join(0, 100));
  EXPECT_FALSE(partial.ok());
  EXPECT_EQ(partial.details.name, d.name);
  EXPECT_EQ(partial.details.plannerYear, 2026);
}

TEST(NatalFile, ZonesAndTheHolidayRegionStandInTheFreeLines) {
  NatalDetails d = SampleDetails();
  const std::string plain = WriteNatalFile(d, Chart(d));
  // Without zones or region the file is as before: lines 21 to 23 empty.
  for (std::size_t i = 20; i < 23; ++i) EXPECT_EQ(Lines(plain)[i], "") << i + 1;
  d.birthZone = "Asia/Kolkata";
  d.useZone = "America/Toronto";
  d.holidayRegion = "ca-on_en";
  const std::string zoned = WriteNatalFile(d, Chart(d));
  const auto lines = Lines(zoned);
  // Labels are padded to 18 characters, so the values line up in column 19.
  EXPECT_EQ(lines[20], "Birth time zone:  Asia/Kolkata");
  EXPECT_EQ(lines[21], "Use time zone:    America/Toronto");
  EXPECT_EQ(lines[22], "Holiday region:   ca-on_en");
  // Everything the shell reads stays where it was.
  const auto before = Lines(plain);
  EXPECT_EQ(lines[0], before[0]);
  for (std::size_t i = 23; i < 270; ++i) EXPECT_EQ(lines[i], before[i]) << i + 1;
}

// The node follows from the birth instant the file keeps: it is computed on
// reading, and is the one the chart had when it was written.
TEST(NatalFile, TheNodeIsComputedOnReading) {
  const NatalDetails d = SampleDetails();
  const NatalChart c = Chart(d);
  // Without this the test could pass with no node on either side.
  ASSERT_TRUE(c.hasNode);
  NatalFileContents read = ReadNatalFile(WriteNatalFile(d, c));
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_FALSE(read.chart.hasNode);
  std::string error;
  // The node is computed from the chart as read, so the comparison below also shows that the birth
  // instant came through the file intact.
  ASSERT_TRUE(AddNatalNode(read.chart, error)) << error;
  EXPECT_EQ(read.chart, c);
}

// The writer needs no ephemeris: what only the ephemeris can say is handed
// to it and stands in lines 18, 19 and 49 to 270.
TEST(NatalFile, TheEphemerisTextsStandInTheirLines) {
  const NatalDetails d = SampleDetails();
  const NatalChart c = Chart(d);
  NatalChartTexts texts{"Test ephemeris", "Placidus", {}};
  // Numbered lines show up any shift: lines[122] is 48 + 74, the top of the second page, and
  // lines[196] is 48 + 148, the top of the third.
  for (int i = 0; i < 222; ++i) texts.pages.push_back("page line " + std::to_string(i + 1));
  const std::string bytes = NatalFileBytes(d, c, texts);
  const auto lines = Lines(bytes);
  ASSERT_EQ(lines.size(), 270u);
  EXPECT_EQ(lines[17], "Ephemeris:        Test ephemeris");
  EXPECT_EQ(lines[18], "House system:     Placidus");
  EXPECT_EQ(lines[48], "page line 1");
  EXPECT_EQ(lines[122], "page line 75");
  EXPECT_EQ(lines[196], "page line 149");
  EXPECT_EQ(lines[269], "page line 222");
  // Filler pages read back without complaint, because the details and the chart are taken from
  // other lines.
  const NatalFileContents back = ReadNatalFile(bytes);
  ASSERT_TRUE(back.ok()) << back.error;
  EXPECT_EQ(back.details, d);
  EXPECT_EQ(back.chart, WithoutNode(c));
  // With the ephemeris's own texts it is the file the programs write.
  texts = {std::string(EphemerisSourceName(CurrentEphemerisSource())), HouseSystemText(d, c),
           NatalChartPages(d, c)};
  EXPECT_EQ(NatalFileBytes(d, c, texts), WriteNatalFile(d, c));
}

// A base name as typed or as a padded table entry holds it: only trailing
// blanks are left out. A typed wildcard makes the pattern of a listing.
TEST(NatalFile, FileNameOfABaseName) {
  const struct {
    const char* base;
    const char* file;
  } cases[] = {
      {"SMITH", "SMITH.NAT"},
      {"SMITH   ", "SMITH.NAT"},
      {"NORTH_1", "NORTH_1.NAT"},
      {" SMITH", " SMITH.NAT"},
      {"SMITH\t", "SMITH\t.NAT"},
      {"        ", ".NAT"},
      {"", ".NAT"},
      {"*", "*.NAT"},
      {"SM?TH*  ", "SM?TH*.NAT"},
  };
  for (const auto& c : cases) EXPECT_EQ(NatalFileName(c.base), c.file) << '"' << c.base << '"';
}

// The shell's way into a natal file: line by line from the top, stopping
// where the caller stops or at the first failure, which it gives back.
TEST(NatalLines, ReadStopsWhereTheCallerOrTheFileDoes) {
  const test::TempDir dir;
  dir.Write("SMITH.NAT", "Ann\r\nline 2\r\nline 3\r\n");
  const DosFiles files(dir.str());
  const struct {
    const char* what;
    const char* base;
    int lastLine;
    int stopAfter;  // take says stop after this line; 0 never
    int error;
    std::vector<std::string> seen;
  } cases[] = {
      {"all asked for", "SMITH   ", 3, 0, 0, {"Ann", "line 2", "line 3"}},
      {"fewer asked for", "SMITH", 1, 0, 0, {"Ann"}},
      {"stopped by the caller", "SMITH", 3, 2, 0, {"Ann", "line 2"}},
      {"more asked for", "SMITH", 4, 0, err::kInputPastEnd, {"Ann", "line 2", "line 3"}},
      {"no such file", "JONES", 1, 0, err::kFileNotFound, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> seen;
    const int error =
        ReadNatalLines(files, c.base, c.lastLine, [&](int line, const std::string& text) {
          EXPECT_EQ(line, static_cast<int>(seen.size()) + 1) << c.what;
          seen.push_back(text);
          // Returning false stops the reading. Lines count from 1, so a stopAfter of 0 never
          // matches.
          return line != c.stopAfter;
        });
    EXPECT_EQ(error, c.error) << c.what;
    // Lines ahead of a failure have already been handed over: asking for four of three yields all
    // three and then the error. A caller has to look at the result even when it received lines.
    EXPECT_EQ(seen, c.seen) << c.what;
  }
}

TEST(NatalLines, LeadingLongitudeIsANumberBeforeACommaOrABlank) {
  const struct {
    const char* line;
    // The number must end at a comma, a blank, a tab or the end of the line, so 271.25Pluto is
    // refused. So are nan, which strtof would take, and 1e39, since a float ends near 3.4e38.
    bool read;
    float longitude;
  } cases[] = {
      {"  240.109244, Sun       Sagittarius", true, 240.109244f},
      {"+30,Venus", true, 30.0f},
      {"-45, Saturn", true, -45.0f},
      {"359.99\tJupiter", true, 359.99f},
      {"180", true, 180.0f},
      {"1e2 Moon", true, 100.0f},
      {"Jupiter 359.99", false, 0},
      {"271.25Pluto", false, 0},
      {"nan, Sun", false, 0},
      {"1e39, Mercury", false, 0},
      {"", false, 0},
      {"  , Sun", false, 0},
  };
  for (const auto& c : cases) {
    float longitude = 0;
    EXPECT_EQ(ReadLeadingLongitude(c.line, longitude), c.read) << c.line;
    if (c.read) {
      EXPECT_EQ(longitude, c.longitude) << c.line;
    }
  }
}

TEST(NatalDetails, Validation) {
  struct Case {
    // Each change spoils one field of a fresh valid copy, so the refusal can only come from that
    // field. An offset of 1.0 / 180 hour is 20 seconds, not a whole minute.
    const char* what;
    void (*change)(NatalDetails&);
  } cases[] = {
      {"empty name", [](NatalDetails& d) { d.name = "  "; }},
      {"long base name", [](NatalDetails& d) { d.baseName = "ABCDEFGHI"; }},
      {"base name with a dot", [](NatalDetails& d) { d.baseName = "A.B"; }},
      {"base name with a blank", [](NatalDetails& d) { d.baseName = "A B"; }},
      {"29 February 2023",
       [](NatalDetails& d) { d.birthYear = 2023, d.birthMonth = 2, d.birthDay = 29; }},
      {"hour 24", [](NatalDetails& d) { d.birthHour = 24; }},
      {"offset 15", [](NatalDetails& d) { d.birthUtcOffset = 15; }},
      {"offset of 20 seconds", [](NatalDetails& d) { d.useUtcOffset = 1.0 / 180; }},
      {"latitude 91", [](NatalDetails& d) { d.birthLatitude = 91; }},
      {"longitude NaN", [](NatalDetails& d) { d.useLongitude = std::nan(""); }},
      {"size X", [](NatalDetails& d) { d.plannerSize = 'X'; }},
      {"month 13", [](NatalDetails& d) { d.plannerMonth = 13; }},
      {"year 1700", [](NatalDetails& d) { d.birthYear = 1700; }},
  };
  // The unchanged sample has to pass first, or the refusals below would prove nothing.
  EXPECT_EQ(ValidateNatalDetails(SampleDetails()), "");
  for (const Case& c : cases) {
    NatalDetails d = SampleDetails();
    c.change(d);
    EXPECT_NE(ValidateNatalDetails(d), "") << c.what;
    NatalChart chart;
    std::string error;
    // ComputeNatalChart refuses these by itself, so a caller that skips ValidateNatalDetails still
    // gets a failure.
    EXPECT_FALSE(ComputeNatalChart(d, chart, error)) << c.what;
  }
  NatalDetails leap = SampleDetails();
  leap.birthYear = 2024, leap.birthMonth = 2, leap.birthDay = 29;
  EXPECT_EQ(ValidateNatalDetails(leap), "");
}

}  // namespace
}  // namespace orbidex::astro
