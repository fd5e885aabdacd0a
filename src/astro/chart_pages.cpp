// The three printed chart pages of a natal file: positions, aspects, houses
// with a short reading. Lines are at most 50 characters in the booklet
// softfont's codes: body and sign glyphs at their codes, box characters and
// plain ASCII otherwise.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "astro/chart_pages.h"
#include "astro/natal_file/coordinates.h"
#include "astro/natal_file/text_fields.h"
#include "astro/planet_angles.h"
#include "platform/cp437.h"
#include "platform/text.h"
#include "print_layout/glyph_codes.h"

namespace orbidex::astro {

using namespace orbidex::literals;

namespace {

constexpr std::string_view kBar = "│"_cp;
constexpr std::string_view kDegree = "°"_cp;

// The pieces are views, so temporaries such as Glyph(...) may stand in the braces: they live until
// the whole expression ends, after the copy is made. A list of such views must not be kept for
// later.
std::string Cat(std::initializer_list<std::string_view> pieces) {
  std::string out;
  for (std::string_view piece : pieces) out += piece;
  return out;
}

std::string Glyph(char code) { return std::string(1, code); }

// Gathers the lines of one page and holds them to the page's width and length, so the code that
// fills it need not count. One char is one printed column here, which is why plain string sizes
// serve as widths.
class Page {
 public:
  void Add(std::string line) {
    // The cut comes before the trim, so blanks laid bare by the cut go too. A line beyond
    // kChartPageLines is dropped without notice, so whatever is added last is what a full page
    // loses.
    if (line.size() > static_cast<std::size_t>(kChartLineWidth)) line.resize(kChartLineWidth);
    if (lines_.size() < static_cast<std::size_t>(kChartPageLines))
      lines_.push_back(TrimRight(line));
  }
  void Blank() { Add(""); }
  void Centred(std::string_view text) {
    const std::size_t width = kChartLineWidth;
    // Capping n at the width keeps the unsigned width - n from wrapping for a long name. At a
    // width of 50, a title of 21 characters gets (50 - 21) / 2 = 14 blanks before it.
    const std::size_t n = std::min(text.size(), width);
    Add(std::string((width - n) / 2, ' ') + std::string(text.substr(0, n)));
  }
  // Words wrapped to 48 characters after one blank.
  void Paragraph(std::string_view text) {
    // With the leading blank a full line takes 49 columns, within the page's 50. A single word
    // longer than 48 is not split: it gets a line of its own and Add cuts it.
    constexpr std::size_t kWidth = 48;
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find(' ', start);
      if (end == std::string_view::npos) end = text.size();
      const std::string_view word = text.substr(start, end - start);
      if (!line.empty() && line.size() + 1 + word.size() > kWidth) {
        Add(" " + line);
        line.clear();
      }
      // Two blanks in a row give an empty word, which is skipped, so runs of blanks shrink to one.
      if (!word.empty()) line += Cat({line.empty() ? "" : " ", word});
      start = end + 1;
    }
    if (!line.empty()) Add(" " + line);
  }
  std::vector<std::string> Finish() {
    // Short pages are filled up with empty lines, so each page has exactly kChartPageLines of them
    // and the next one starts at a fixed place in the joined list. The lines are moved out, so
    // Finish is the last call on a Page.
    lines_.resize(kChartPageLines);
    return std::move(lines_);
  }

 private:
  std::vector<std::string> lines_;
};

// Cuts as well as pads: the result has exactly the given width, which keeps the table bars in line
// even for a long text.
std::string Padded(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string Repeat(std::string_view piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

std::string DateTimeText(int year, int month, int day, int hour, int minute) {
  return FormatPadded(year, 4) + "-" + FormatPadded(month, 2) + "-" + FormatPadded(day, 2) + " " +
         FormatPadded(hour, 2) + ":" + FormatPadded(minute, 2);
}

// "10°22'" with a blank in place of a leading zero degree digit.
std::string DegreesMinutes(double longitude) {
  int degrees = 0;
  int minutes = 0;
  // The result is six columns wide for any place in a sign: 125.5 degrees is 5°30' in its sign and
  // prints with one blank before the 5. The table rows count on that width.
  DegreesInSign(longitude, degrees, minutes);
  return Cat(
      {degrees < 10 ? " " : "", std::to_string(degrees), kDegree, FormatPadded(minutes, 2), "'"});
}

std::string OrbText(double orb) {
  // Degrees and minutes both come from one whole number of minutes, so the minutes cannot show as
  // 60: 135 gives 2°15'.
  const int total = OrbMinutes(orb);
  return Cat({std::to_string(total / 60), kDegree, FormatPadded(total % 60, 2), "'"});
}

// A name or place as typed, in codes the chart's softfont prints as letters.
std::string Clean(std::string_view text) { return Cp437PlainText(TrimBlanks(OneLine(text))); }

void Heading(Page& page, std::string_view title, const NatalDetails& d) {
  page.Blank();
  page.Centred(title);
  page.Blank();
  page.Centred(Clean(d.name));
  page.Blank();
}

// The order of both tables is that of the indexes ElementOf and QualityOf return, and
// kElementGifts follows the same order as kElements.
constexpr std::array<std::string_view, 4> kElements = {"Fire", "Earth", "Air", "Water"};
constexpr std::array<std::string_view, 3> kQualities = {"Cardinal", "Fixed", "Mutable"};

// Signs count from 1, and elements repeat every four signs, qualities every three. Sign 5 gives (5
// - 1) % 4 = 0, Fire, and (5 - 1) % 3 = 1, Fixed.
std::size_t ElementOf(int sign) { return static_cast<std::size_t>((sign - 1) % 4); }
std::size_t QualityOf(int sign) { return static_cast<std::size_t>((sign - 1) % 3); }

double Longitude(const NatalChart& c, int body) {
  return c.longitudes[static_cast<std::size_t>(body)];
}

// Positions table: body glyph, body, sign glyph, sign, position, house.
std::vector<std::string> PositionsPage(const NatalDetails& d, const NatalChart& c) {
  Page page;
  Heading(page, "N A T A L   C H A R T", d);
  const LocalDateTime ut = BirthTimeUt(d);
  page.Add(Cat({" Born    ",
                DateTimeText(d.birthYear, d.birthMonth, d.birthDay, d.birthHour, d.birthMinute),
                " (UTC", FormatUtcOffset(d.birthUtcOffset), ")"}));
  page.Add(Cat({"         ", DateTimeText(ut.year, ut.month, ut.day, ut.hour, ut.minute), " UT"}));
  page.Add(Cat({" at      ", Clean(d.birthPlace)}));
  page.Add(
      Cat({"         ", FormatLatitude(d.birthLatitude), "  ", FormatLongitude(d.birthLongitude)}));
  page.Blank();

  // The cells are 3, 11, 3, 13, 9 and 4 columns, which with seven bars makes 50, the full line.
  // Widening one cell would make Add cut off the closing bar, and the rules drawn below must
  // change along with it.
  const auto row = [&](std::string_view glyph, std::string_view name, double longitude,
                       bool retrograde) {
    const int sign = SignOfLongitude(longitude);
    const int house = HouseOfLongitude(longitude, c.cusps);
    return Cat({kBar,
                Padded(glyph, 3),
                kBar,
                " ",
                Padded(name, 10),
                kBar,
                " ",
                Glyph(SignGlyph(sign)),
                " ",
                kBar,
                " ",
                Padded(SignName(sign), 12),
                kBar,
                " ",
                DegreesMinutes(longitude),
                retrograde ? "R " : "  ",
                kBar,
                house < 10 ? "  " : " ",
                std::to_string(house),
                " ",
                kBar});
  };
  page.Add(std::string("┌───┬───────────┬───┬─────────────┬─────────┬────┐"_cp));
  page.Add(Cat({kBar, "   ", kBar, " Body      ", kBar, "   ", kBar, " Sign        ", kBar,
                " Position", kBar, " Hs ", kBar}));
  const std::string rule("├───┼───────────┼───┼─────────────┼─────────┼────┤"_cp);
  page.Add(rule);
  for (int b = 0; b < kBodyCount; ++b)
    page.Add(row(" " + Glyph(BodyGlyph(b)), BodyName(b), Longitude(c, b),
                 c.speeds[static_cast<std::size_t>(b)] < 0));
  page.Add(rule);
  // The Ascendant and Midheaven are points without a speed in the chart, so they are never marked
  // R.
  page.Add(row(" AC", "Ascendant", c.ascendant, false));
  page.Add(row(" MC", "Midheaven", c.midheaven, false));
  page.Add(std::string("└───┴───────────┴───┴─────────────┴─────────┴────┘"_cp));
  page.Add(" R: retrograde, moving backward through the");
  page.Add(" zodiac as seen from the earth.  Hs: house.");
  page.Blank();

  // Each string collects the glyphs of the bodies in its group. As a glyph is one char, the size
  // is also the count, so no separate counters are needed.
  std::array<std::string, 4> byElement;
  std::array<std::string, 3> byQuality;
  for (int b = 0; b < kBodyCount; ++b) {
    const int sign = SignOfLongitude(Longitude(c, b));
    byElement[ElementOf(sign)] += BodyGlyph(b);
    byQuality[QualityOf(sign)] += BodyGlyph(b);
  }
  page.Add(" Elements                Qualities");
  for (std::size_t k = 0; k < 4; ++k) {
    std::string line = Cat({" ", Padded(kElements[k], 6), std::to_string(byElement[k].size()), "  ",
                            Padded(byElement[k], 12)});
    // There are four elements but three qualities, so the Water line ends after its left half;
    // without the test index 3 would run past both quality arrays.
    if (k < 3)
      line += Cat({"  ", Padded(kQualities[k], 9), std::to_string(byQuality[k].size()), "  ",
                   byQuality[k]});
    page.Add(line);
  }
  page.Blank();
  std::string retrograde;
  for (int b = 0; b < kBodyCount; ++b)
    if (c.speeds[static_cast<std::size_t>(b)] < 0)
      retrograde += Cat({retrograde.empty() ? "" : ", ", BodyName(b)});
  page.Paragraph(Cat({"Retrograde at birth: ", retrograde.empty() ? "none" : retrograde, "."}));
  page.Paragraph(c.equalHouses
                     ? "Houses: equal houses from the Ascendant, as Placidus houses cannot be "
                       "drawn so near the pole."
                     : "Houses: Placidus.");
  return page.Finish();
}

// Aspect grid: a triangle of the ten bodies, then the list by closeness.
std::vector<std::string> AspectsPage(const NatalDetails& d, const NatalChart& c) {
  Page page;
  Heading(page, "A S P E C T S", d);
  // The list further down keeps the order FindAspects returns. Nothing here sorts it, so the words
  // \"the closest first\" depend on that order.
  const std::vector<Aspect> aspects = FindAspects(c.longitudes, c.speeds);
  // A cell is three columns: letter, whole degrees of the orb, then a or s. An applying orb of 342
  // minutes shows 342 / 60 = 5 and \"a\". The pair is matched in one order only, and the grid asks
  // with the lower body number first, so aspects must be stored that way round to appear.
  const auto cell = [&](int first, int second) -> std::string {
    for (const Aspect& a : aspects)
      if (a.first == first && a.second == second)
        return Cat({Glyph(RuleOf(a.kind).letter), std::to_string(OrbMinutes(a.orb) / 60),
                    a.applying ? "a" : "s"});
    return "   ";
  };
  std::string header = "     ";
  // The last body gets no column and the first no row, since each pair is shown once, below the
  // diagonal. Four columns per glyph match a cell and its bar.
  for (int b = 0; b < kBodyCount - 1; ++b) header += Cat({" ", Glyph(BodyGlyph(b)), "  "});
  page.Add(header);
  constexpr std::string_view kDash = "───"_cp;
  page.Add(Cat({"    ", "┌"_cp, kDash, "┐"_cp}));
  for (int row = 1; row < kBodyCount; ++row) {
    std::string line = Cat({"  ", Glyph(BodyGlyph(row)), " ", kBar});
    for (int col = 0; col < row; ++col) line += Cat({cell(col, row), kBar});
    page.Add(line);
    // The rule under a row also forms the top of the next, which is one cell longer, hence the
    // corner at its right end. Under row 2 it is two pieces ending in a cross plus one ending in
    // the corner: three cells for row 3. The last row has nothing below, so its rule closes with
    // row - 1 joints.
    if (row < kBodyCount - 1)
      page.Add(Cat({"    ", "├"_cp, Repeat(Cat({kDash, "┼"_cp}), row), kDash, "┐"_cp}));
    else
      page.Add(Cat({"    ", "└"_cp, Repeat(Cat({kDash, "┴"_cp}), row - 1), kDash, "┘"_cp}));
  }
  page.Blank();
  // Angles and orbs are cut to whole degrees for this key. The subtraction is unsigned, so an
  // angle's text must stay within four characters.
  for (const AspectRule& rule : AspectRules()) {
    const std::string angle = std::to_string(static_cast<int>(rule.angle));
    page.Add(Cat({"  ", Glyph(rule.letter), "  ", Padded(rule.name, 12),
                  std::string(4 - angle.size(), ' '), angle, kDegree, "   orb ",
                  std::to_string(static_cast<int>(rule.maxOrb)), kDegree}));
  }
  page.Paragraph(
      "In the grid the figure after the letter is the orb in whole degrees; "
      "a: applying, the aspect grows closer; s: separating.");
  page.Blank();
  if (aspects.empty()) {
    page.Add(" No major aspects.");
    return page.Finish();
  }
  page.Add(" Aspects, the closest first");
  std::string line;
  for (std::size_t k = 0; k < aspects.size(); ++k) {
    const Aspect& a = aspects[k];
    const std::string entry =
        Cat({Glyph(BodyGlyph(a.first)), " ", Glyph(RuleOf(a.kind).letter), " ",
             Glyph(BodyGlyph(a.second)), " ", OrbText(a.orb), a.applying ? "a" : "s"});
    // Three entries of 16 columns fill 48. A line goes out after each third entry and after the
    // last one, so seven aspects give lines of 3, 3 and 1.
    line += " " + Padded(entry, 15);
    if (k % 3 == 2 || k + 1 == aspects.size()) {
      page.Add(line);
      line.clear();
    }
  }
  return page.Finish();
}

// Entries stand in sign order and are set into the middle of a sentence, so they begin in lower
// case and carry no full stop. The same holds for the two tables that follow.
constexpr std::array<std::string_view, 12> kSignNatures = {
    "direct, eager and quick to take the lead",
    "steady, patient and fond of the good things of life",
    "curious, talkative and quick to see both sides",
    "caring, protective and attached to home and family",
    "warm, generous and glad to be seen",
    "careful, modest and keen to be useful",
    "fair-minded, gracious and drawn to harmony",
    "intense, private and hard to turn from a goal",
    "hopeful, frank and hungry for wide horizons",
    "patient, practical and quietly ambitious",
    "independent, inventive and a friend to many",
    "gentle, imaginative and quick to sympathise",
};

// What puts the Moon's sign at ease.
constexpr std::array<std::string_view, 12> kMoonComforts = {
    "you can act at once on what you feel",       "life is calm, settled and comfortable",
    "there is news to share and talk to be had",  "you are among your own people at home",
    "your warmth is seen and returned",           "things are in order and you are of use",
    "peace reigns and nobody quarrels",           "you can trust deeply and keep your secrets",
    "you are free to roam and to learn",          "you know where you stand and what comes next",
    "you are free to be different among friends", "you have quiet time to dream",
};

// The first impression the rising sign gives.
constexpr std::array<std::string_view, 12> kRisingLooks = {
    "brisk, frank and full of energy",
    "calm, solid and unhurried",
    "lively, chatty and quick",
    "kind, shy and watchful",
    "bright, confident and warm",
    "neat, polite and observant",
    "charming, pleasant and easy to talk to",
    "reserved, intense and hard to read",
    "cheerful, open and easy-going",
    "serious, capable and composed",
    "friendly, unusual and a little aloof",
    "soft-spoken, dreamy and gentle",
};

constexpr std::array<std::string_view, 4> kElementGifts = {
    "enthusiasm and bold action",
    "common sense and work that lasts",
    "ideas, talk and contact with others",
    "feeling, intuition and loyalty",
};

// Indexed by house number less one. Each entry must read well between \"make\" and \"a centre of
// your life\".
constexpr std::array<std::string_view, 12> kHouseTopics = {
    "the self and the way you meet the world",
    "money, possessions and what you value",
    "learning, talk and the neighbourhood",
    "home, family and your roots",
    "creative work, romance and play",
    "daily work, service and health",
    "partners and close companions",
    "shared resources and deep change",
    "travel, study and belief",
    "career and standing in the world",
    "friends, groups and hopes",
    "solitude and the inner life",
};

// Indexed by the count itself, so it reaches exactly as far as ten bodies; an eleventh body would
// need another word.
constexpr std::array<std::string_view, 11> kCountWords = {
    "No", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten"};

// Takes the longitude rather than the sign, and turns the sign's 1 to 12 into an index of 0 to 11.
std::string_view OfSign(const std::array<std::string_view, 12>& table, double longitude) {
  return table[static_cast<std::size_t>(SignOfLongitude(longitude) - 1)];
}

std::vector<std::string> HousesPage(const NatalDetails& d, const NatalChart& c) {
  Page page;
  Heading(page, "H O U S E S", d);
  page.Add(c.equalHouses ? " Equal houses from the Ascendant" : " Placidus houses");
  page.Add(std::string("┌────┬───┬─────────────┬─────────┬────────────┐"_cp));
  page.Add(Cat({kBar, " Hs ", kBar, "   ", kBar, " Sign        ", kBar, " Cusp    ", kBar,
                " Bodies     ", kBar}));
  page.Add(std::string("├────┼───┼─────────────┼─────────┼────────────┤"_cp));
  // Filled while the table is drawn and used again at the end of the page to find the fullest
  // house.
  std::array<int, 12> counts{};
  for (int h = 1; h <= 12; ++h) {
    const double cusp = c.cusps[static_cast<std::size_t>(h - 1)];
    const int sign = SignOfLongitude(cusp);
    std::string bodies;
    // Houses are found from the same cusps as on the positions page, so both tables agree. The
    // cell's 11 columns hold all ten glyphs should they share one house.
    for (int b = 0; b < kBodyCount; ++b)
      if (HouseOfLongitude(Longitude(c, b), c.cusps) == h) bodies += BodyGlyph(b);
    counts[static_cast<std::size_t>(h - 1)] = static_cast<int>(bodies.size());
    page.Add(Cat({kBar, h < 10 ? "  " : " ", std::to_string(h), " ", kBar, " ",
                  Glyph(SignGlyph(sign)), " ", kBar, " ", Padded(SignName(sign), 12), kBar, " ",
                  DegreesMinutes(cusp), "  ", kBar, " ", Padded(bodies, 11), kBar}));
  }
  page.Add(std::string("└────┴───┴─────────────┴─────────┴────────────┘"_cp));
  page.Blank();
  page.Centred("A short reading");
  page.Blank();

  const int sun = SignOfLongitude(Longitude(c, kSun));
  const int moon = SignOfLongitude(Longitude(c, kMoon));
  const int rising = SignOfLongitude(c.ascendant);
  page.Paragraph(Cat({"With the Sun in ", SignName(sun), " you are at heart ",
                      OfSign(kSignNatures, Longitude(c, kSun)), "."}));
  page.Blank();
  page.Paragraph(Cat({"The Moon in ", SignName(moon), " says that you feel most at ease when ",
                      OfSign(kMoonComforts, Longitude(c, kMoon)), "."}));
  page.Blank();
  page.Paragraph(Cat({"With ", SignName(rising), " rising, people first see someone ",
                      OfSign(kRisingLooks, c.ascendant), "."}));
  page.Blank();

  std::array<int, 4> elements{};
  for (double longitude : c.longitudes) ++elements[ElementOf(SignOfLongitude(longitude))];
  const auto most = std::max_element(elements.begin(), elements.end());
  // max_element gives the first of equal counts, so a tie has to be ruled out before one element
  // is named. Counts of 3, 3, 2 and 2 get the balanced text; 4, 3, 2 and 1 name the first element.
  // With ten bodies a sole leader has at least four, so the plural wording fits.
  if (std::count(elements.begin(), elements.end(), *most) == 1) {
    const auto e = static_cast<std::size_t>(most - elements.begin());
    page.Paragraph(
        Cat({kCountWords[static_cast<std::size_t>(*most)], " of the ten bodies stand in ",
             kElements[e], " signs, which favours ", kElementGifts[e], "."}));
  } else {
    page.Paragraph(
        "The bodies are spread across the elements, which makes for a "
        "balanced temperament.");
  }
  const auto busiest = std::max_element(counts.begin(), counts.end());
  // A house is named only when it holds three or more bodies and no other holds as many; otherwise
  // the paragraph is left out altogether.
  if (*busiest >= 3 && std::count(counts.begin(), counts.end(), *busiest) == 1) {
    const auto h = static_cast<std::size_t>(busiest - counts.begin());
    page.Blank();
    page.Paragraph(
        Cat({kCountWords[static_cast<std::size_t>(*busiest)], " bodies in house ",
             std::to_string(h + 1), " make ", kHouseTopics[h], " a centre of your life."}));
  }
  page.Blank();
  // The source is asked for while the page is made, not read from the chart, so the line is true
  // only if the source has not changed since the chart was computed.
  page.Paragraph(Cat({"Computed from the ", EphemerisSourceName(CurrentEphemerisSource()), "."}));
  return page.Finish();
}

}  // namespace

std::vector<std::string> NatalChartPages(const NatalDetails& details, const NatalChart& chart) {
  std::vector<std::string> lines;
  // The array holds plain function pointers, so a further page needs the same parameters and
  // return type. Its place in the braces is its place in print.
  for (auto* page : {&PositionsPage, &AspectsPage, &HousesPage})
    for (std::string& line : page(details, chart)) lines.push_back(std::move(line));
  return lines;
}

}  // namespace orbidex::astro
