/*
 * Checks a printed questionnaire sheet byte by byte and collects its contents on the way. A Reader
 * hands out lines and form feeds in stream order; ReadBlock takes a 36-line test case and
 * ReadFront the 37-line front text. ReadQuestionnaireSheet calls them in the order the halves of
 * both sides are printed. The first mismatch ends the reading with a message that names the
 * printed line, and an empty message means that the whole stream matched.
 */
#include "questionnaire_sheet.h"

#include <algorithm>

namespace orbidex::test {

namespace {

constexpr std::size_t kWidth = 50;
constexpr int kBlockLines = 36;
const std::string kEsc = "\x1b";
const std::string kBlank50(kWidth, ' ');

// What the booklet softfont has glyphs for.
bool InBookletFont(unsigned char c) {
  // ESC is not in these ranges; Reader::Line lets it through separately, because command lines
  // begin with it.
  return (c >= 32 && c <= 126) || (c >= 168 && c <= 177) || (c >= 179 && c <= 218) ||
         (c >= 224 && c <= 235) || c == 247 || c == 248;
}

// signs is used from index 1, so slot 0 plays no part. Sign 1 becomes code 224 and sign 12 becomes
// 235, the range IsSignKey accepts.
std::string SignKey(const std::array<int, 10>& signs) {
  std::string key;
  for (int g = 1; g <= 9; ++g) key += static_cast<char>(223 + signs[g]);
  return key;
}

bool IsSignKey(std::string_view key) {
  return key.size() == 9 && std::all_of(key.begin(), key.end(), [](char c) {
           const auto u = static_cast<unsigned char>(c);
           return u >= 224 && u <= 235;
         });
}

// Wrapped pieces are at most 45 characters from character 4.
bool WithinCharacter48(const std::string& line) { return line.find_last_not_of(' ') < 48; }

// A reading's further line: 50 wide, three blanks, then its text.
bool IsContinuation(const std::string& line) {
  // The width is tested first, which keeps line[3] in range. A blank line fails on its fourth
  // character, so it ends a reading.
  return line.size() == kWidth && line.compare(0, 3, "   ") == 0 && line[3] != ' ';
}

std::string TrimmedRight(std::string_view s) {
  const std::size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

class Reader {
 public:
  // The reader keeps a view, so the printed bytes must outlive it.
  explicit Reader(std::string_view bytes) : rest_(bytes) {}

  // The next line, which must end in CR LF.
  bool Line(std::string& line, std::string& error) {
    // Counted before the search, so that an error names the line being looked for even when it is
    // missing.
    ++number_;
    const std::size_t end = rest_.find("\r\n");
    if (end == std::string_view::npos) {
      error = At() + "no CR LF before the end of the stream";
      return false;
    }
    line = std::string(rest_.substr(0, end));
    rest_.remove_prefix(end + 2);
    for (char c : line) {
      const auto u = static_cast<unsigned char>(c);
      if (u != 27 && !InBookletFont(u)) {
        error = At() + "code " + std::to_string(u) + " has no glyph in the booklet softfont";
        return false;
      }
    }
    return true;
  }

  bool Expect(std::string_view wanted, std::string& error) {
    std::string line;
    if (!Line(line, error)) return false;
    if (line == wanted) return true;
    error = At() + "\"" + Visible(line) + "\" instead of \"" + Visible(wanted) + "\"";
    return false;
  }

  // A form feed that ends a side, with no line end after it.
  bool FormFeed(std::string& error) {
    // The form feed does not advance the line number: the next line starts directly behind it.
    if (!rest_.empty() && rest_.front() == '\f') {
      rest_.remove_prefix(1);
      return true;
    }
    error = At() + "no form feed where the side ends";
    return false;
  }

  bool AtEnd() const { return rest_.empty(); }
  std::string At() const { return "printed line " + std::to_string(number_) + ": "; }

  static std::string Visible(std::string_view s) {
    std::string out;
    for (char c : s) out += c == '\x1b' ? std::string("ESC") : std::string(1, c);
    return out;
  }

 private:
  std::string_view rest_;
  int number_ = 0;
};

bool ReadBlock(Reader& in, int number, SheetTestCase& block, std::string& error) {
  // The whole block is read before it is checked, so the printed line in where is the block's last
  // one; the reading or block line in the message tells the real place.
  std::vector<std::string> lines(kBlockLines);
  for (std::string& line : lines)
    if (!in.Line(line, error)) return false;
  const std::string where = in.At() + "test case " + std::to_string(number) + ", ";

  int at = 0;
  // at walks down the block: each pass starts on a reading's first line and leaves at on the line
  // after its last continuation.
  for (int g = 1; g <= 9; ++g) {
    const std::string reading = "reading " + std::to_string(g);
    const std::string& first = lines[at];
    if (first.size() != kWidth || first.compare(0, 4, "[] (") != 0 ||
        first.compare(6, 2, ") ") != 0) {
      error = where + reading + " does not open with its box and glyphs";
      return false;
    }
    const auto body = static_cast<unsigned char>(first[4]);
    const auto sign = static_cast<unsigned char>(first[5]);
    // Reading 1 has body glyph 168 and readings 2 to 9 have 170 to 177, so 169 is not accepted.
    // Sign glyphs 224 to 235 are stored as signs 1 to 12.
    if (body != (g == 1 ? 168 : 168 + g) || sign < 224 || sign > 235) {
      error = where + reading + " has the wrong body or sign glyph";
      return false;
    }
    block.signs[g] = sign - 223;
    // The box, the two glyphs and the closing bracket with its blank fill characters 0 to 7, so
    // the text starts at 8.
    std::string text = TrimmedRight(std::string_view(first).substr(8));
    bool within = WithinCharacter48(first);
    for (++at; at < kBlockLines && IsContinuation(lines[at]); ++at) {
      // Wrapped pieces are joined with one blank, which restores the reading as a single line of
      // text whatever the padding was.
      text += " " + TrimmedRight(std::string_view(lines[at]).substr(3));
      within = within && WithinCharacter48(lines[at]);
    }
    if (!within) {
      error = where + reading + " runs past character 48";
      return false;
    }
    block.readings[g] = text;
  }
  block.readingLines = at;
  // The key box needs a blank line and three more, so the readings may fill at most 32 of the 36
  // lines. This also keeps the accesses up to lines[at + 3] in range.
  if (at > kBlockLines - 4) {
    error = where + "the readings leave no room for the key box";
    return false;
  }
  block.symbolKey = SignKey(block.signs);
  // These lines are compared at their exact length: they end with their last character and are not
  // padded to 50 like the blank ones. The key is rebuilt from the signs just read, so it has to
  // agree with the glyphs in front of the readings.
  const std::string keyBox[3] = {
      "                \xDA\xC4\xC4\xC4\xBF   SYMBOL KEY: " + block.symbolKey,
      "   total marks  \xB3   \xB3   TEST CASE " + std::to_string(number),
      "                \xC0\xC4\xC4\xC4\xD9",
  };
  if (lines[at] != kBlank50) {
    error = where + "no blank line between the readings and the key box";
    return false;
  }
  for (int k = 0; k < 3; ++k)
    if (lines[at + 1 + k] != keyBox[k]) {
      error = where + "key box line " + std::to_string(k + 1) + " is \"" + lines[at + 1 + k] + "\"";
      return false;
    }
  // The rest of the block must be padding: after 20 lines of readings, the box ends at index 23
  // and indexes 24 to 35 are blank.
  for (int k = at + 4; k < kBlockLines; ++k)
    if (lines[k] != kBlank50) {
      error = where + "block line " + std::to_string(k + 1) + " is not 50 blanks";
      return false;
    }
  return true;
}

// A paragraph piece: three blanks, then text, within character 48.
bool IsPiece(const std::string& line) {
  return line.size() > 3 && line.size() <= 48 && line.compare(0, 3, "   ") == 0;
}

// The indent must be exact: a line with more blanks fails as well as one with fewer.
bool IndentedBy(const std::string& line, std::size_t blanks) {
  return line.size() > blanks && line.find_first_not_of(' ') == blanks;
}

bool ReadFront(Reader& in, QuestionnaireSheet& sheet, std::string& error) {
  // The front takes 37 lines, as many as the empty line and the 36-line block that open the other
  // halves, so all four halves have 73 lines after their cursor command.
  std::vector<std::string> lines(37);
  for (std::string& line : lines)
    if (!in.Line(line, error)) return false;
  const auto fail = [&](int line, const std::string& what) {
    error = in.At() + "front text line " + std::to_string(line) + ": " + what;
    return false;
  };
  // Line numbers here count from 1, as in the messages.
  const auto line = [&](int n) -> const std::string& { return lines[n - 1]; };
  for (int n : {1, 3, 8, 12, 21, 27, 28})
    if (!line(n).empty()) return fail(n, "not empty");
  if (line(2) != "    \xF7  Orbidex   Horoscopes for the Unbeliever") return fail(2, "the heading");
  // IsPiece ensures more than three characters, so looking at the fourth is in range; together
  // they demand an indent of exactly three.
  for (int n : {4, 5, 6, 7, 14, 16, 17, 18})
    if (!IsPiece(line(n)) || line(n)[3] == ' ') return fail(n, "not a paragraph line");
  // The two paragraphs on evaluating open indented.
  for (int n : {13, 15})
    if (!IsPiece(line(n)) || !IndentedBy(line(n), 6))
      return fail(n, "the paragraph does not open with six blanks");
  if (line(9) != "      Seven horoscope readings, one is for") return fail(9, "the lead-in");
  sheet.nameLine = line(10);
  const std::size_t first = sheet.nameLine.find_first_not_of(' ');
  // A line of blanks alone gives an empty name, while nameLine keeps the line as printed.
  sheet.name = first == std::string::npos ? "" : TrimmedRight(sheet.nameLine.substr(first));
  if (sheet.nameLine.size() < 49 && sheet.name.size() < 49) return fail(10, "not 49 wide");
  if (line(11) != "      and the others are random selections.") return fail(11, "the lead-out");
  const std::string keyLead = "   Your reading has SYMBOL KEY: ";
  // The 10 characters after the lead are nine sign glyphs and the full stop.
  if (line(19).compare(0, keyLead.size(), keyLead) != 0 || line(19).size() != keyLead.size() + 10 ||
      line(19).back() != '.')
    return fail(19, "not the answer");
  // Only the form of this key is checked here; it is not compared with the keys of the seven test
  // cases.
  sheet.frontKey = line(19).substr(keyLead.size(), 9);
  if (!IsSignKey(sheet.frontKey)) return fail(19, "the answer is not nine sign glyphs");
  if (line(20) != "   Now, do you believe?") return fail(20, "the question");
  if (line(22) != "   We want to know if astrology works for you.")
    return fail(22, "the invitation");
  for (int n : {23, 24, 25})
    if (!IndentedBy(line(n), 14)) return fail(n, "not indented by 14");
  if (!IndentedBy(line(26), 19)) return fail(26, "not indented by 19");
  if (line(29).empty() || line(29)[0] == ' ') return fail(29, "indented");
  if (line(30).empty() || line(30)[0] != '\xF7') return fail(30, "does not begin with 247");
  // These lines hold one blank each, unlike the empty lines above and the 50 blanks inside a
  // block.
  for (int n = 31; n <= 37; ++n)
    if (line(n) != " ") return fail(n, "not one blank");
  return true;
}

}  // namespace

std::string ReadQuestionnaireSheet(std::string_view printed, QuestionnaireSheet& sheet) {
  Reader in(printed);
  std::string error;
  auto& c = sheet.cases;
  // The && chain is the print order, and it stops at the first failure. The sheet then keeps
  // whatever was read up to there, so its contents count only when the result is empty.
  const bool ok =
      // Side A: test cases 6 and 7 on the left, the front and 1 on the right.
      in.Expect(kEsc + "&l1o6d1e5.01C" + kEsc + "(1X" + kEsc + "&a0c0r5L", error) &&
      in.Expect("", error) && ReadBlock(in, 6, c[6], error) && ReadBlock(in, 7, c[7], error) &&
      in.Expect(kEsc + "&a0c0r77L", error) && ReadFront(in, sheet, error) &&
      ReadBlock(in, 1, c[1], error) && in.FormFeed(error) &&
      // Side B: 2 and 3 on the left, 4 and 5 on the right.
      in.Expect(kEsc + "&a0c0r5L", error) && in.Expect("", error) &&
      ReadBlock(in, 2, c[2], error) && ReadBlock(in, 3, c[3], error) &&
      in.Expect(kEsc + "&a0c0r77L", error) && in.Expect("", error) &&
      ReadBlock(in, 4, c[4], error) && ReadBlock(in, 5, c[5], error) && in.FormFeed(error);
  if (!ok) return error;
  // The second form feed must be the last byte of the stream.
  if (!in.AtEnd()) return "bytes after the second form feed";
  return "";
}

// The result uses the same numbers as a block's signs: "Aries" is 1, as glyph 224 is, and "Pisces"
// is 12. The match is exact, including case, and 0 means no such sign.
int SignNamed(std::string_view name) {
  static const std::string_view kNames[12] = {"Aries",       "Taurus",    "Gemini",   "Cancer",
                                              "Leo",         "Virgo",     "Libra",    "Scorpio",
                                              "Sagittarius", "Capricorn", "Aquarius", "Pisces"};
  for (int s = 0; s < 12; ++s)
    if (kNames[s] == name) return s + 1;
  return 0;
}

}  // namespace orbidex::test
