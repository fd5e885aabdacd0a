// The package's softfonts as a printer reads them: a PCL reader of its own
// (it shares nothing with the generator) takes each file apart, and the
// tests check the header, every character, the codes the package prints and
// where 50 characters of a planner line land on the sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/files.h"

namespace orbidex {
namespace {

// ---- A PCL softfont reader ----------------------------------------------

// One escape sequence: ESC, parameterised and group characters, one value
// and its parameter letter (upper case ends the sequence), and the data
// bytes a "W" brings with it.
struct PclCommand {
  std::string name;  // e.g. ")sW", "*cE"
  long value = 0;
  std::string data;
};

int Ui(const std::string& b, std::size_t at) {
  return (static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]);
}
int Si(const std::string& b, std::size_t at) { return static_cast<std::int16_t>(Ui(b, at)); }
int Ub(const std::string& b, std::size_t at) { return static_cast<unsigned char>(b[at]); }

// Splits the stream into commands; combined sequences ("ESC *c1d2E") come
// apart into one command per parameter. False on bytes outside a command.
bool ReadCommands(const std::string& bytes, std::vector<PclCommand>& out, std::string& error) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (bytes[at] != 27) {
      error = "text byte " + std::to_string(Ub(bytes, at)) + " at " + std::to_string(at);
      return false;
    }
    if (at + 2 >= bytes.size() || bytes[at + 1] < '!' || bytes[at + 1] > '/' ||
        bytes[at + 2] < '`' || bytes[at + 2] > '~') {
      error = "not a parameterised command at " + std::to_string(at);
      return false;
    }
    const std::string prefix = bytes.substr(at + 1, 2);
    at += 3;
    for (bool last = false; !last;) {
      std::string number;
      while (at < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[at])) ||
                                   bytes[at] == '+' || bytes[at] == '-' || bytes[at] == '.'))
        number += bytes[at++];
      if (at >= bytes.size()) {
        error = "command cut off at the end";
        return false;
      }
      const char letter = bytes[at++];
      last = letter >= '@' && letter <= '^';
      PclCommand c;
      c.name = prefix + static_cast<char>(last ? letter : letter - 32);
      c.value = number.empty() ? 0 : std::stol(number);
      if (c.name.back() == 'W') {
        if (c.value < 0 || static_cast<std::size_t>(c.value) > bytes.size() - at) {
          error = "data past the end at " + std::to_string(at);
          return false;
        }
        c.data = bytes.substr(at, static_cast<std::size_t>(c.value));
        at += static_cast<std::size_t>(c.value);
      }
      out.push_back(c);
    }
  }
  return true;
}

struct FontHeader {
  int size, format, fontType, baseline, cellWidth, cellHeight, orientation, spacing;
  int symbolSet, pitch, height, firstCode, lastCode;
};

struct CharacterGlyph {
  int format, continuation, descriptorSize, glyphClass, orientation;
  int left, top, width, height, deltaX;
  std::size_t dataBytes;
  std::vector<std::vector<bool>> dots;  // [row][column], as stored
};

struct Softfont {
  FontHeader header{};
  std::map<int, CharacterGlyph> glyphs;
  std::vector<std::string> faults;  // anything a printer would refuse or misread
};

FontHeader ReadHeader(const std::string& d) {
  return {Ui(d, 0),  Ub(d, 2),  Ub(d, 3),  Ui(d, 6),  Ui(d, 8),  Ui(d, 10), Ub(d, 12),
          Ub(d, 13), Ui(d, 14), Ui(d, 16), Ui(d, 18), Ui(d, 36), Ui(d, 38)};
}

CharacterGlyph ReadGlyph(const std::string& d) {
  CharacterGlyph g{Ub(d, 0), Ub(d, 1),  Ub(d, 2),  Ub(d, 3),  Ub(d, 4),      Si(d, 6),
                   Si(d, 8), Ui(d, 10), Ui(d, 12), Si(d, 14), d.size() - 16, {}};
  const int rowBytes = (g.width + 7) / 8;
  if (static_cast<std::size_t>(rowBytes * g.height) != g.dataBytes) return g;
  for (int r = 0; r < g.height; ++r) {
    std::vector<bool> row(static_cast<std::size_t>(g.width));
    for (int c = 0; c < g.width; ++c)
      row[static_cast<std::size_t>(c)] =
          (Ub(d, 16 + static_cast<std::size_t>(r * rowBytes + c / 8)) >> (7 - c % 8)) & 1;
    g.dots.push_back(row);
  }
  return g;
}

Softfont ParseSoftfont(const std::string& bytes) {
  Softfont font;
  std::vector<PclCommand> commands;
  std::string error;
  if (!ReadCommands(bytes, commands, error)) {
    font.faults.push_back(error);
    return font;
  }
  int code = -1;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const PclCommand& c = commands[i];
    if (c.name == ")sW" && i == 0 && c.data.size() >= 64) {
      font.header = ReadHeader(c.data);
    } else if (c.name == "*cE" && i > 0) {
      code = static_cast<int>(c.value);
    } else if (c.name == "(sW" && code >= 0 && c.data.size() >= 16) {
      if (!font.glyphs.emplace(code, ReadGlyph(c.data)).second)
        font.faults.push_back("code " + std::to_string(code) + " defined twice");
      code = -1;
    } else {
      // The shell sends the ID, the reset and the font control itself; a
      // file that carries its own would undo them.
      font.faults.push_back("command ESC " + c.name + " " + std::to_string(c.value) +
                            " where a font download has none");
    }
  }
  return font;
}

std::string FileTestName(std::string name) {
  std::replace(name.begin(), name.end(), '.', '_');
  return name;
}

// ---- The glyphs as they stand in the line -------------------------------

// A glyph's ink in the font's own (logical) orientation: columns rightwards
// from the cursor, rows downwards from "top" dots above the baseline. A
// landscape glyph is stored a quarter turn counter-clockwise on the paper.
struct UprightGlyph {
  int left, top, width, height;
  std::vector<std::vector<bool>> dots;
  bool At(int r, int c) const {
    return dots[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
  }
  int Ink() const {
    int n = 0;
    for (const auto& row : dots) n += static_cast<int>(std::count(row.begin(), row.end(), true));
    return n;
  }
};

UprightGlyph Upright(const CharacterGlyph& g, int orientation) {
  if (orientation == 0) return {g.left, g.top, g.width, g.height, g.dots};
  UprightGlyph u{g.top - g.height + 1, -g.left, g.height, g.width, {}};
  u.dots.assign(static_cast<std::size_t>(u.height),
                std::vector<bool>(static_cast<std::size_t>(u.width)));
  for (int r = 0; r < g.height; ++r)
    for (int c = 0; c < g.width; ++c)
      u.dots[static_cast<std::size_t>(c)][static_cast<std::size_t>(u.width - 1 - r)] =
          g.dots[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
  return u;
}

// ---- What each font is for ----------------------------------------------

constexpr double kDotsPer48th = 300.0 / 48.0;

struct Range {
  int first, last;
};

struct FontUse {
  const char* file;
  int orientation;           // of the page set-up that selects it
  double lineDots;           // its line spacing (VMI)
  std::vector<Range> codes;  // what is printed with it
};

const std::vector<Range> kPageCodes = {{32, 126}, {168, 177}, {179, 218}, {224, 240}, {247, 247}};

std::vector<Range> With(std::vector<Range> ranges, Range more) {
  ranges.push_back(more);
  return ranges;
}

const std::vector<FontUse>& FontUses() {
  static const std::vector<FontUse> uses = {
      {"ZODIAC.07L", 1, 5.01 * kDotsPer48th, With(kPageCodes, {248, 248})},
      {"ZODIAC.05P", 0, 3.692 * kDotsPer48th, kPageCodes},
      {"ZODIAC.04P", 0, 3.2 * kDotsPer48th, kPageCodes},
      {"ZODIAC.07P", 0, 5.8 * kDotsPer48th, {{32, 126}}},
  };
  return uses;
}

void PrintTo(const FontUse& use, std::ostream* os) { *os << use.file; }

class SoftfontFile : public testing::TestWithParam<FontUse> {
 protected:
  void SetUp() override {
    bytes = test::PackageFile(GetParam().file);
    ASSERT_FALSE(bytes.empty()) << GetParam().file << " is not in the package";
    font = ParseSoftfont(bytes);
  }
  std::string bytes;
  Softfont font;
};

TEST_P(SoftfontFile, IsAFormatZeroHeaderAndFormatFourCharactersOnly) {
  EXPECT_EQ(font.faults, std::vector<std::string>{});
  const FontHeader& h = font.header;
  EXPECT_EQ(h.size, 64);
  EXPECT_EQ(h.format, 0);
  EXPECT_EQ(h.orientation, GetParam().orientation) << "the page set-up would not select it";
  EXPECT_EQ(h.spacing, 0) << "fixed pitch";
  EXPECT_GT(h.pitch, 0);
  EXPECT_GT(h.height, 0);
  EXPECT_TRUE(h.fontType == 1 || h.fontType == 2) << h.fontType;
  EXPECT_GT(h.cellHeight, 0);
  EXPECT_LE(h.baseline, h.cellHeight);
  ASSERT_FALSE(font.glyphs.empty());
  EXPECT_LE(h.firstCode, font.glyphs.begin()->first);
  EXPECT_GE(h.lastCode, font.glyphs.rbegin()->first);

  for (const auto& [code, g] : font.glyphs) {
    SCOPED_TRACE("code " + std::to_string(code));
    EXPECT_EQ(g.format, 4);
    EXPECT_EQ(g.continuation, 0);
    EXPECT_EQ(g.descriptorSize, 14);
    EXPECT_EQ(g.glyphClass, 1);
    EXPECT_EQ(g.orientation, h.orientation) << "a printer discards a glyph of another orientation";
    EXPECT_GE(g.width, 1);
    EXPECT_GE(g.height, 1);
    EXPECT_EQ(g.dataBytes, static_cast<std::size_t>((g.width + 7) / 8 * g.height));
    EXPECT_EQ(g.deltaX, h.pitch);
    // Type 1 prints 32-127 and 160-255; type 2 also 128-159 (and controls
    // the file does not use).
    const bool printable =
        (code >= 32 && code <= 127) || code >= 160 || (h.fontType == 2 && code >= 128);
    EXPECT_TRUE(printable) << "a code the font type leaves unprinted";
  }
}

// Each glyph stays inside its character cell: no dot reaches the next
// column or, beyond the rounding of the line spacing, the next line.
TEST_P(SoftfontFile, EveryGlyphStaysInItsCell) {
  const FontHeader& h = font.header;
  const int pitchDots = h.pitch / 4;
  const int lineDots = static_cast<int>(std::ceil(GetParam().lineDots));
  int highest = -1000, lowest = 1000;
  for (const auto& [code, g] : font.glyphs) {
    const UprightGlyph u = Upright(g, h.orientation);
    EXPECT_GE(u.left, 0) << "code " << code;
    EXPECT_LE(u.left + u.width, pitchDots) << "code " << code;
    highest = std::max(highest, u.top);
    lowest = std::min(lowest, u.top - u.height);
  }
  EXPECT_LE(highest - lowest, lineDots);
}

TEST_P(SoftfontFile, CarriesEveryCodePrintedWithIt) {
  std::set<int> needed;
  for (const Range& r : GetParam().codes)
    for (int code = r.first; code <= r.last; ++code) needed.insert(code);
  if (std::string(GetParam().file) == "ZODIAC.07P")
    for (const auto& entry : std::filesystem::directory_iterator(ORBIDEX_PACKAGE_DIR)) {
      const std::string name = entry.path().filename().string();
      if (name.size() < 4 || name.substr(name.size() - 4) != ".DOC") continue;
      for (char ch : test::PackageFile(name))
        if (ch != '\r' && ch != '\n' && ch != '\f') needed.insert(static_cast<unsigned char>(ch));
    }
  for (int code : needed) EXPECT_TRUE(font.glyphs.count(code)) << "code " << code << " missing";
}

// A missing character in a face would come out blank or as the face's
// stand-in box: every visible character has ink and no two look alike.
TEST_P(SoftfontFile, VisibleCharactersAreInkedAndDistinct) {
  std::map<std::vector<std::vector<bool>>, int> seen;
  for (const Range& r : GetParam().codes)
    for (int code = std::max(r.first, 33); code <= r.last; ++code) {
      const auto it = font.glyphs.find(code);
      if (it == font.glyphs.end()) continue;
      const UprightGlyph u = Upright(it->second, font.header.orientation);
      EXPECT_GT(u.Ink(), 0) << "code " << code << " is blank";
      const auto [where, fresh] = seen.emplace(u.dots, code);
      EXPECT_TRUE(fresh) << "code " << code << " looks like code " << where->second;
    }
  ASSERT_TRUE(font.glyphs.count(32));
  EXPECT_EQ(Upright(font.glyphs.at(32), font.header.orientation).Ink(), 0);
}

// Turned back upright, the glyphs stand the right way round: the foot of
// an "L" is at its bottom left, "_" lies under the baseline, "^" above it.
TEST_P(SoftfontFile, GlyphsStandUprightInTheFontsOrientation) {
  const int o = font.header.orientation;
  ASSERT_TRUE(font.glyphs.count('L') && font.glyphs.count('_') && font.glyphs.count('^'));
  const UprightGlyph l = Upright(font.glyphs.at('L'), o);
  int bottom = 0, top = 0, leftColumn = 0, rightColumn = 0;
  for (int c = 0; c < l.width; ++c) {
    bottom += l.At(l.height - 1, c);
    top += l.At(0, c);
  }
  for (int r = 0; r < l.height; ++r) {
    leftColumn += l.At(r, 0);
    rightColumn += l.At(r, l.width - 1);
  }
  EXPECT_GT(bottom, top);
  EXPECT_GT(leftColumn, rightColumn);
  const UprightGlyph underscore = Upright(font.glyphs.at('_'), o);
  EXPECT_LE(underscore.top, 0);
  const UprightGlyph caret = Upright(font.glyphs.at('^'), o);
  EXPECT_GT(caret.top - caret.height, 0);
}

// Box characters meet their neighbours: every edge a line crosses shows
// one of two profiles (single, double), the same on the facing edge, and a
// vertical line is as tall as the line spacing so the rows join.
TEST_P(SoftfontFile, BoxLinesMeetAcrossCellEdges) {
  const FontHeader& h = font.header;
  const int pitchDots = h.pitch / 4;
  // Edge profiles: the dots a line puts on the cell's edge, by their
  // height above the baseline or their column.
  std::set<std::vector<int>> leftEdges, rightEdges, topEdges, bottomEdges;
  for (int code = 179; code <= 218; ++code) {
    ASSERT_TRUE(font.glyphs.count(code)) << code;
    const UprightGlyph u = Upright(font.glyphs.at(code), h.orientation);
    std::vector<int> left, right, top, bottom;
    for (int r = 0; r < u.height; ++r) {
      if (u.left == 0 && u.At(r, 0)) left.push_back(u.top - r);
      if (u.left + u.width == pitchDots && u.At(r, u.width - 1)) right.push_back(u.top - r);
    }
    for (int c = 0; c < u.width; ++c) {
      if (u.top == h.baseline && u.At(0, c)) top.push_back(u.left + c);
      if (u.top - u.height == h.baseline - h.cellHeight && u.At(u.height - 1, c))
        bottom.push_back(u.left + c);
    }
    if (!left.empty()) leftEdges.insert(left);
    if (!right.empty()) rightEdges.insert(right);
    if (!top.empty()) topEdges.insert(top);
    if (!bottom.empty()) bottomEdges.insert(bottom);
  }
  EXPECT_EQ(leftEdges.size(), 2u);
  EXPECT_EQ(leftEdges, rightEdges);
  EXPECT_EQ(bottomEdges.size(), 2u);
  EXPECT_EQ(topEdges, bottomEdges);
  EXPECT_GE(Upright(font.glyphs.at(179), h.orientation).height, std::ceil(GetParam().lineDots));
}

INSTANTIATE_TEST_SUITE_P(Package, SoftfontFile, testing::ValuesIn(FontUses()),
                         [](const testing::TestParamInfo<FontUse>& use) {
                           return FileTestName(use.param.file);
                         });

// ---- Two planner pages side by side -------------------------------------

// The page set-ups put the left and right pages at these columns of the
// font's pitch; the fold rule is one dot wide at foldX. Logical page
// offsets and widths are those of letter paper at 300 dpi.
struct PlannerSheet {
  const char* file;
  int leftColumn, rightColumn, foldX;
  int logicalWidth, logicalHeight;  // in the page's orientation
  int paperWidth, logicalOffset;    // across the line, and where the logical page starts
  int topMarginDots;                // the set-up's top margin at 6 lines per inch
  double lineDots;
};

void PrintTo(const PlannerSheet& sheet, std::ostream* os) { *os << sheet.file; }

class PlannerSheetLayout : public testing::TestWithParam<PlannerSheet> {};

TEST_P(PlannerSheetLayout, FiftyCharactersFitTheirHalfClearOfTheFold) {
  const PlannerSheet& s = GetParam();
  const Softfont font = ParseSoftfont(test::PackageFile(s.file));
  ASSERT_FALSE(font.glyphs.empty());
  // The set-up selects the font before the margins, so the columns count in
  // its pitch; the ink of any character lies within these bounds of its cell.
  const double pitch = font.header.pitch / 4.0;
  int inkLeft = 1000, inkRight = -1000, inkTop = -1000, inkBottom = 1000;
  for (const auto& [code, g] : font.glyphs) {
    const UprightGlyph u = Upright(g, font.header.orientation);
    if (u.Ink() == 0) continue;
    inkLeft = std::min(inkLeft, u.left);
    inkRight = std::max(inkRight, u.left + u.width);
    inkTop = std::max(inkTop, u.top);
    inkBottom = std::min(inkBottom, u.top - u.height);
  }
  const auto lineStart = [&](int column) { return column * pitch + inkLeft; };
  const auto lineEnd = [&](int column) { return (column + 49) * pitch + inkRight; };
  const double paperMiddle = s.paperWidth / 2.0 - s.logicalOffset;

  EXPECT_GE(lineStart(s.leftColumn), 0);
  EXPECT_LE(lineEnd(s.leftColumn), s.foldX) << "left page runs into the fold rule";
  EXPECT_LE(lineEnd(s.leftColumn), paperMiddle) << "left page crosses the middle of the sheet";
  EXPECT_GE(lineStart(s.rightColumn), s.foldX + 1) << "right page runs into the fold rule";
  EXPECT_GE(lineStart(s.rightColumn), paperMiddle);
  EXPECT_LE(lineEnd(s.rightColumn), s.logicalWidth) << "right page runs off the page";
  // The fold lies in the middle between the two pages' cells, within a column.
  const double leftGap = s.foldX - (s.leftColumn + 50) * pitch;
  const double rightGap = s.rightColumn * pitch - (s.foldX + 1);
  EXPECT_LE(std::abs(leftGap - rightGap), pitch);

  // 74 lines from the top margin: the first baseline lies 0.75 line below it.
  const double firstBaseline = s.topMarginDots + 0.75 * s.lineDots;
  const double lastBaseline = firstBaseline + 73 * s.lineDots;
  EXPECT_GE(firstBaseline - inkTop, 0);
  EXPECT_LE(lastBaseline - inkBottom, s.logicalHeight);
}

INSTANTIATE_TEST_SUITE_P(Package, PlannerSheetLayout,
                         testing::Values(PlannerSheet{"ZODIAC.07L", 5, 77, 1580, 3180, 2550, 3300,
                                                      60, 50, 5.01 * kDotsPer48th},
                                         PlannerSheet{"ZODIAC.05P", 21, 82, 1224, 2400, 3300, 2550,
                                                      75, 150, 3.692 * kDotsPer48th},
                                         PlannerSheet{"ZODIAC.04P", 21, 82, 1224, 2400, 3300, 2550,
                                                      75, 150, 3.2 * kDotsPer48th}),
                         [](const testing::TestParamInfo<PlannerSheet>& sheet) {
                           return FileTestName(sheet.param.file);
                         });

// The documentation's longest lines, 80 columns from column 15, stay on a
// portrait page in the documentation font.
TEST(DocumentationSoftfont, EightyColumnsFromColumnFifteenFitThePage) {
  const Softfont font = ParseSoftfont(test::PackageFile("ZODIAC.07P"));
  ASSERT_GT(font.header.pitch, 0);
  EXPECT_GE(1200.0 / font.header.pitch, 12.0) << "characters per inch";
  EXPECT_LE((15 + 80) * font.header.pitch / 4, 2400);
}

}  // namespace
}  // namespace orbidex
