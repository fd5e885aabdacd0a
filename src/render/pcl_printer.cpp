/*
 * Plays the printer: it reads a PCL stream token by token, keeps cursor, margins and fonts as a
 * printer would, and draws on the current page. StartPrinter must come first; each NextSide call
 * then runs tokens until one ejects a side. All lasting state lives in PclPrinter, so the next
 * call goes on where the last one stopped. Horizontal positions are fractional dots, vertical ones
 * whole units of 1/7200 inch. Commands that cannot be carried out are reported with their offset
 * and mostly leave the state as it was.
 */
#include "render/pcl_printer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orbidex::render {

namespace {

// 150 units, so the usual 8/48 inch of line spacing is 1200 units, six lines to the inch.
constexpr PclUnits kUnitsPer48th = 7200 / 48;
constexpr PclUnits kHalfInch = 3600;
// The printer's own font is 10 characters to the inch.
constexpr double kBuiltInPitch = 30;
// The largest VMI a printer takes: 7 inches.
constexpr PclUnits kLargestVmi = 7 * 7200;
constexpr int kLargestFontId = 32767;
// The package loads one font at a time; a stream that loads this many is
// damage, and each font costs memory.
constexpr std::size_t kMostFonts = 32;
// Takes up the rounding error of fractional dot positions added one after the other.
constexpr double kEpsilon = 1e-6;

// A form feed can eject a side without ink, so the flag is needed; a blank image alone would not
// show that a side came out.
struct Ejected {
  bool any = false;
  PageImage side;
};

// Lives for one NextSide call and ties the lasting printer to the side that call ejects. No token
// ejects more than once; a second ejection would overwrite the first side.
struct Run {
  PclPrinter& printer;
  Ejected ejected;
};

PrinterSettings& Settings(Run& run) { return run.printer.settings; }

// The font is looked up by its ID at each use, so deleting the fonts leaves no dangling pointer:
// the result is then null and text is treated as having no font.
const Softfont* PrimaryFont(const PclPrinter& p) {
  if (!p.settings.primaryFont) return nullptr;
  const auto it = p.fonts.find(*p.settings.primaryFont);
  return it == p.fonts.end() ? nullptr : &it->second;
}

PclUnits PageHeight(const PrinterSettings& s) {
  return LogicalPageOf(s.landscape).height * kUnitsPerDot;
}

// Three quarters of a line below the top margin, in whole units.
PclUnits FirstBaseline(const PrinterSettings& s) { return s.topMargin + 3 * s.vmi / 4; }

// Whole lines down to half an inch above the page's bottom edge.
PclUnits DefaultTextLength(const PrinterSettings& s) {
  // On a portrait page of 79200 units with a 3600 margin, 75600 remain; less the half inch that is
  // 72000, or 60 lines of 1200. When not even one line fits above the half inch, or the spacing is
  // zero, all the room is used, which also avoids dividing by zero.
  const PclUnits room = PageHeight(s) - s.topMargin;
  if (s.vmi <= 0 || room - kHalfInch < s.vmi) return std::max<PclUnits>(room, 0);
  return (room - kHalfInch) / s.vmi * s.vmi;
}

// A distance cut to whole units as the printer does; a damaged stream's
// huge value stays far off the page rather than overflowing.
PclUnits WholeUnits(double units) {
  // Converting a double that the integer type cannot hold is undefined in C++, so the clamp has to
  // come before the cast.
  constexpr double kFarOff = 1e12;
  return static_cast<PclUnits>(std::clamp(units, -kFarOff, kFarOff));
}

// What an orientation change or a reset sets: the page format of the
// orientation, the cursor at the top of the text area.
void DefaultPageFormat(PclPrinter& p) {
  // The order matters: the text length needs the spacing and top margin, and the first baseline
  // needs both too, giving 3600 + 900 = 4500 units. The page is replaced by a blank one, so
  // callers eject a marked side first, and the orientation must already be set.
  PrinterSettings& s = p.settings;
  s.vmi = 8 * kUnitsPer48th;
  const Softfont* font = PrimaryFont(p);
  s.hmi = font && font->pitchDots > 0 ? font->pitchDots : kBuiltInPitch;
  s.topMargin = kHalfInch;
  s.textLength = DefaultTextLength(s);
  s.leftMargin = 0;
  s.rightMargin = LogicalPageOf(s.landscape).width;
  s.x = s.leftMargin;
  s.y = FirstBaseline(s);
  p.page = BlankPage(LogicalPageOf(s.landscape).paperWidth, LogicalPageOf(s.landscape).paperHeight,
                     s.landscape);
}

// Ejects even a side without ink and leaves the cursor alone; callers that start a new text page
// set y themselves.
void Eject(Run& run) {
  PclPrinter& p = run.printer;
  run.ejected.any = true;
  run.ejected.side = std::move(p.page);
  const LogicalPage lp = LogicalPageOf(p.settings.landscape);
  p.page = BlankPage(lp.paperWidth, lp.paperHeight, p.settings.landscape);
}

void EjectIfMarked(Run& run) {
  if (!run.printer.page.Blank()) Eject(run);
}

// Keeps the cursor on the logical page, both edges included, whatever distance a command asked
// for.
void ClampCursor(PrinterSettings& s) {
  const LogicalPage lp = LogicalPageOf(s.landscape);
  s.x = std::clamp(s.x, 0.0, static_cast<double>(lp.width));
  s.y = std::clamp<PclUnits>(s.y, 0, PageHeight(s));
}

void Problem(Run& run, const PclToken& t, std::string what) {
  Report(run.printer.problems, t.offset, std::move(what));
}

void Skipped(Run& run, const PclToken& t, const std::string& why) {
  Problem(run, t, CommandName(t) + " " + why + "; skipped");
}

void Unknown(Run& run, const PclToken& t) {
  Skipped(run, t, "is not a command of the package's printer streams");
}

// The marked side goes out first, because DefaultPageFormat would discard it. Fonts made permanent
// by FontControl stay loaded; the others are removed.
void Reset(Run& run) {
  PclPrinter& p = run.printer;
  EjectIfMarked(run);
  std::erase_if(p.fonts, [](const auto& entry) { return !entry.second.permanent; });
  p.settings = PrinterSettings{};
  DefaultPageFormat(p);
}

// Moves down only; x stays until a carriage return. With the default portrait format the 60th
// baseline is 4500 + 59 * 1200 = 75300 and fits above the limit of 75600, while the next, at
// 76500, opens a new page.
void LineFeed(Run& run) {
  PrinterSettings& s = Settings(run);
  s.y += s.vmi;
  // Perforation skip: a line below the text area goes to the next page.
  if (s.y > s.topMargin + s.textLength) {
    // Eject is unconditional here, so line feeds alone can bring out blank sides.
    Eject(run);
    s.y = FirstBaseline(s);
  }
  ClampCursor(s);
}

void FormFeed(Run& run) {
  Eject(run);
  Settings(run).y = FirstBaseline(Settings(run));
}

// Carriage return, line feed and form feed act before the font is consulted. Any other byte is
// printed, reported, or dropped at the right margin.
void PrintByte(Run& run, const PclToken& t) {
  PclPrinter& p = run.printer;
  PrinterSettings& s = p.settings;
  const unsigned char code = t.byte;
  switch (code) {
    case 13: s.x = s.leftMargin; return;
    case 10: LineFeed(run); return;
    case 12: FormFeed(run); return;
    default: break;
  }
  const Softfont* font = PrimaryFont(p);
  // With a font its type decides which codes print; without one only the control codes below 32
  // are refused.
  if (font ? !PrintsInFont(*font, code) : code < 32) {
    Problem(run, t,
            code < 32 ? "control code " + std::to_string(code) +
                            ", which the package's streams never send; skipped"
                      : "code " + std::to_string(code) + " does not print in a font of type " +
                            std::to_string(font->fontType) + "; skipped");
    return;
  }
  const SoftGlyph* glyph = font ? &font->glyphs[code] : nullptr;
  // A proportional glyph brings its own width in quarter dots: 130 moves the cursor 32.5 dots. A
  // fixed font, an undefined glyph or no font at all moves it by hmi.
  const double advance =
      font && font->proportional && glyph->defined ? glyph->deltaXQuarterDots / 4.0 : s.hmi;
  // Without end-of-line wrap a character that would cross the right margin
  // is dropped.
  if (s.x + advance > s.rightMargin + kEpsilon) return;
  if (!font) {
    Problem(run, t, "text before any softfont is selected: the printer's own font is left blank");
  } else if (glyph->defined) {
    const LogicalPage lp = LogicalPageOf(s.landscape);
    const int x = static_cast<int>(std::lround(lp.offsetX + s.x));
    // The cursor stands on the baseline, so the glyph's top is subtracted to reach its first row.
    // Its x is counted on the logical page and needs the offset to become a place on the paper.
    DrawGlyph(p.page, *glyph, x + glyph->left, DotRowOf(s.y) - glyph->top);
  }
  s.x += advance;
}

void PageCommand(Run& run, const PclToken& t) {
  PclPrinter& p = run.printer;
  PrinterSettings& s = p.settings;
  switch (t.letter) {
    case 'O':
      if (t.relative || (t.value != 0 && t.value != 1))
        return Skipped(run, t, "is no orientation of letter paper the package uses");
      // Repeating the current orientation has the full effect too: a marked side goes out and the
      // page format is reset.
      EjectIfMarked(run);
      s.landscape = t.value == 1;
      DefaultPageFormat(p);
      return;
    case 'D': {
      // These all divide 7200 without remainder; 6 lines to the inch give 1200 units.
      constexpr double kLinesPerInch[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 48};
      if (t.relative || std::find(std::begin(kLinesPerInch), std::end(kLinesPerInch), t.value) ==
                            std::end(kLinesPerInch))
        return Skipped(run, t, "asks for a line spacing a printer does not have");
      s.vmi = 7200 / static_cast<PclUnits>(t.value);
      return;
    }
    case 'C':
      if (t.relative || t.value * kUnitsPer48th > kLargestVmi)
        return Skipped(run, t, "asks for a line spacing a printer does not have");
      s.vmi = VmiOf48ths(t.value);
      return;
    case 'E': {
      // A count of lines: its fraction is dropped.
      const PclUnits margin = WholeUnits(std::trunc(t.value) * static_cast<double>(s.vmi));
      if (t.relative || s.vmi <= 0 || margin > PageHeight(s))
        return Skipped(run, t, "puts the top margin off the page");
      // The text length depends on the margin and is worked out again, but the cursor stays where
      // it is.
      s.topMargin = margin;
      s.textLength = DefaultTextLength(s);
      return;
    }
    default: return Unknown(run, t);
  }
}

// Moves by columns of hmi and rows of vmi. An absolute row counts from the first baseline: row 2
// in the default format is 4500 + 2400 = 6900 units. The result is clamped to the page.
void CursorCommand(Run& run, const PclToken& t) {
  PrinterSettings& s = Settings(run);
  switch (t.letter) {
    case 'C': s.x = (t.relative ? s.x : 0) + t.value * s.hmi; break;
    case 'R':
      s.y =
          (t.relative ? s.y : FirstBaseline(s)) + WholeUnits(t.value * static_cast<double>(s.vmi));
      break;
    case 'L': {
      const double margin = t.value * s.hmi;
      if (t.relative || margin > s.rightMargin)
        return Skipped(run, t, "puts the left margin past the right one");
      s.leftMargin = margin;
      // The cursor is pushed right only if it stood left of the new margin.
      s.x = std::max(s.x, margin);
      break;
    }
    default: return Unknown(run, t);
  }
  ClampCursor(s);
}

void DotCursorCommand(Run& run, const PclToken& t) {
  PrinterSettings& s = Settings(run);
  switch (t.letter) {
    case 'X': s.x = (t.relative ? s.x : 0) + t.value; break;
    // Whole dots only, as the printer takes them.
    case 'Y':
      // An absolute Y counts from the top margin, not from the first baseline as a row does: 300
      // dots give 3600 + 7200 = 10800 units.
      s.y = (t.relative ? s.y : s.topMargin) + WholeUnits(std::trunc(t.value) * kUnitsPerDot);
      break;
    default: return Unknown(run, t);
  }
  ClampCursor(s);
}

// Draws from the cursor with the stored rectangle size and leaves the cursor in place.
void FillRectangle(Run& run, const PclToken& t) {
  PclPrinter& p = run.printer;
  const PrinterSettings& s = p.settings;
  if (t.value != 0) return Skipped(run, t, "asks for a fill other than solid black");
  const LogicalPage lp = LogicalPageOf(s.landscape);
  // The fill stays on the logical page.
  const double right = std::min(s.x + s.rectangleWidth, static_cast<double>(lp.width));
  const int x = static_cast<int>(std::lround(lp.offsetX + s.x));
  const int y = DotRowOf(s.y);
  const int bottom = std::min(y + static_cast<int>(std::lround(s.rectangleHeight)), lp.height);
  // The width is the difference of two rounded edges, not a rounded width, so rectangles that
  // share an edge leave no gap between them.
  FillBlack(p.page, x, y, static_cast<int>(std::lround(lp.offsetX + right)) - x, bottom - y);
}

// Value 0 deletes every font, the permanent ones included; value 5 protects the font of the
// current ID from a reset.
void FontControl(Run& run, const PclToken& t) {
  PclPrinter& p = run.printer;
  if (t.value == 0) {
    p.fonts.clear();
  } else if (t.value == 5) {
    const auto it = p.fonts.find(p.settings.fontId);
    if (it == p.fonts.end()) return Skipped(run, t, "makes permanent a font ID that holds no font");
    it->second.permanent = true;
  } else {
    Unknown(run, t);
  }
}

// Most of these commands only store a value for a later one: A and B for the fill, D for fonts and
// characters, E for the next character. Negative sizes become 0, while a bad ID or code is refused
// and the old one kept.
void GraphicsCommand(Run& run, const PclToken& t) {
  PrinterSettings& s = Settings(run);
  const bool whole = !t.relative && t.value >= 0 && t.value == std::floor(t.value);
  switch (t.letter) {
    case 'A': s.rectangleWidth = std::max(t.value, 0.0); return;
    case 'B': s.rectangleHeight = std::max(t.value, 0.0); return;
    case 'P': return FillRectangle(run, t);
    case 'D':
      if (!whole || t.value > kLargestFontId) return Skipped(run, t, "is no font ID");
      s.fontId = static_cast<int>(t.value);
      return;
    case 'E':
      if (!whole || t.value > 65535) return Skipped(run, t, "is no character code");
      s.characterCode = static_cast<int>(t.value);
      return;
    case 'F': return FontControl(run, t);
    default: return Unknown(run, t);
  }
}

void FontHeader(Run& run, const PclToken& t) {
  PclPrinter& p = run.printer;
  Softfont font;
  std::string problem;
  if (!ReadFontHeader(t.data, font, problem))
    return Problem(run, t,
                   "softfont for ID " + std::to_string(p.settings.fontId) + ": " + problem +
                       "; the font is not made");
  // Replacing the font of an ID already in use adds none, so it is allowed even at the limit.
  if (p.fonts.size() >= kMostFonts && !p.fonts.count(p.settings.fontId))
    return Problem(run, t,
                   "more than " + std::to_string(kMostFonts) +
                       " softfonts loaded at once; the font is not made");
  // Takes the place of the ID's earlier font, its characters included, so the header must come
  // before its characters.
  p.fonts[p.settings.fontId] = std::move(font);
}

// Stores one glyph in the font of the current ID, under the code set beforehand. The font's header
// supplies the orientation the data is read with.
void Character(Run& run, const PclToken& t) {
  PclPrinter& p = run.printer;
  const int id = p.settings.fontId, code = p.settings.characterCode;
  const auto it = p.fonts.find(id);
  if (it == p.fonts.end())
    return Problem(
        run, t,
        "character for font ID " + std::to_string(id) + ", which has no font header; skipped");
  if (code > 255)
    return Problem(run, t,
                   "character code " + std::to_string(code) +
                       " beyond what one byte of text can print; skipped");
  SoftGlyph glyph;
  std::string problem;
  if (!ReadCharacter(t.data, it->second.orientation, glyph, problem))
    return Problem(run, t, "character code " + std::to_string(code) + ": " + problem + "; skipped");
  it->second.glyphs[static_cast<std::size_t>(code)] = std::move(glyph);
}

// A refused selection leaves the earlier font and its pitch in force. The second test refuses
// fractions: 2.5 would otherwise select font 2.
void SelectPrimaryFont(Run& run, const PclToken& t) {
  PclPrinter& p = run.printer;
  const auto it = t.relative ? p.fonts.end() : p.fonts.find(static_cast<int>(t.value));
  if (it == p.fonts.end() || t.value != std::floor(t.value))
    return Skipped(run, t, "selects a font ID that holds no font");
  p.settings.primaryFont = it->first;
  if (it->second.pitchDots > 0) p.settings.hmi = it->second.pitchDots;
}

// Sorts by the two characters after the escape. The font groups accept only the one letter handled
// here, so another letter in them is reported as unknown.
void Command(Run& run, const PclToken& t) {
  const auto is = [&t](char parameterised, char group) {
    return t.parameterised == parameterised && t.group == group;
  };
  if (is('&', 'l')) return PageCommand(run, t);
  if (is('&', 'a')) return CursorCommand(run, t);
  if (is('*', 'p')) return DotCursorCommand(run, t);
  if (is('*', 'c')) return GraphicsCommand(run, t);
  if (is(')', 's') && t.letter == 'W') return FontHeader(run, t);
  if (is('(', 's') && t.letter == 'W') return Character(run, t);
  if (is('(', 0) && t.letter == 'X') return SelectPrimaryFont(run, t);
  Unknown(run, t);
}

void Step(Run& run, const PclToken& t) {
  switch (t.kind) {
    case TokenKind::kText: return PrintByte(run, t);
    case TokenKind::kCommand: return Command(run, t);
    case TokenKind::kTwoCharacter:
      if (t.letter == 'E') return Reset(run);
      return Unknown(run, t);
    case TokenKind::kMalformed: return Problem(run, t, "an escape that starts no command; skipped");
    case TokenKind::kCutOff: return Problem(run, t, "the stream ends inside a command");
  }
}

}  // namespace

// The logical page is narrower than the paper by the offset on both sides: 2550 - 2 * 75 = 2400 in
// portrait and 3300 - 2 * 60 = 3180 in landscape.
LogicalPage LogicalPageOf(bool landscape) {
  return landscape ? LogicalPage{3300, 2550, 60, 3180, 2550}
                   : LogicalPage{2550, 3300, 75, 2400, 3300};
}

// Rounds halves up: 7.27 is 1090.5 units and becomes 1091. The epsilon keeps such a half from
// falling just short in binary.
PclUnits VmiOf48ths(double value) {
  return static_cast<PclUnits>(std::floor(value * kUnitsPer48th + 0.5 + kEpsilon));
}

// Rounds to the nearest dot row; the baseline at 4500 units, 187.5 dots, falls on row 188.
int DotRowOf(PclUnits y) { return static_cast<int>((y + kUnitsPerDot / 2) / kUnitsPerDot); }

void StartPrinter(PclPrinter& printer, std::string_view stream) {
  printer = PclPrinter{};
  printer.reader.bytes = stream;
  // The page needs its size before the first token, since a stream may print without a reset.
  DefaultPageFormat(printer);
}

// Returns false, with side untouched, once the stream gives no further side. Blank sides ejected
// on the way are returned like any other.
bool NextSide(PclPrinter& printer, PageImage& side) {
  Run run{printer, {}};
  PclToken token;
  while (!run.ejected.any && NextToken(printer.reader, token)) Step(run, token);
  // A side with ink on it comes out at the end of the stream.
  if (!run.ejected.any && !printer.page.Blank()) Eject(run);
  // A form feed that ends the stream leaves a page without ink, so no extra side follows it.
  if (!run.ejected.any) return false;
  side = std::move(run.ejected.side);
  return true;
}

}  // namespace orbidex::render
