// Build check: every code the package prints has a glyph in the softfont it
// is printed with. It reads the fonts back and goes through the sample
// planner, the planner builder's code set, the natal files' chart pages and
// the documentation files; any code without a glyph fails the build.
#include <algorithm>
#include <bitset>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "astro/natal_file/natal_file.h"
#include "platform/host_files.h"
#include "print_layout/glyph_codes.h"
#include "print_layout/planner_shape.h"
#include "print_layout/print_set_ups.h"
#include "tools/softfont/softfont_codes.h"

namespace {

namespace fs = std::filesystem;

using orbidex::kPlannerLineWidth;
using orbidex::kPlannerRecordBytes;

const std::string kBookletFont(orbidex::kBookletSize.softfont);
const std::string kDocumentFont(orbidex::kDocumentSetUp.softfont);

constexpr const char* kNatalFiles[] = {"SAMPLE.NAT", "ANNA.NAT", "JONES.NAT"};
constexpr const char* kSamplePlanner = "SAMPLE.B07";
// The chart pages of a natal file.
constexpr int kFirstChartLine = orbidex::astro::kNatalChartLine;
constexpr int kLastChartLine = orbidex::astro::kNatalFileLines;

// The printed text of one source: its codes in order, and where each stands.
struct Printed {
  std::string source;
  std::vector<std::pair<unsigned char, std::string>> codes;  // code, position
};

std::string Position(const char* unit, std::size_t number, std::size_t column) {
  return std::string(unit) + " " + std::to_string(number) + ", column " + std::to_string(column);
}

// Holds the defined codes of each loaded font and the result of the whole run. Fail only ever
// clears ok_, so checking can go on after a fault and one run reports as many as it can.
class Checker {
 public:
  explicit Checker(fs::path dir) : dir_(std::move(dir)) {}

  // Has to succeed for a font before Check is called with it: Check looks the font up by name, and
  // an unknown name would give an empty set in which every code is missing.
  bool LoadFont(const std::string& name) {
    std::string bytes, error;
    if (!orbidex::ReadHostFile((dir_ / name).string(), bytes)) return Fail("cannot read " + name);
    std::bitset<256> codes;
    if (!orbidex::softfont::DefinedCodes(bytes, codes, error)) return Fail(name + ": " + error);
    fonts_[name] = codes;
    return true;
  }

  // Control codes print nothing; any other code needs its glyph.
  void Check(const Printed& printed, const std::string& font, std::string_view controls = {}) {
    const std::bitset<256>& codes = fonts_[font];
    // Each missing code is reported once per call, at the first place it occurs, however often the
    // text repeats it.
    std::bitset<256> reported;
    for (const auto& [code, where] : printed.codes) {
      if (controls.find(static_cast<char>(code)) != std::string_view::npos) continue;
      if (codes.test(code) || reported.test(code)) continue;
      reported.set(code);
      Fail(printed.source + ": code " + std::to_string(code) + " at " + where +
           " has no glyph in " + font);
    }
  }

  bool ReadSource(const std::string& name, std::string& bytes) {
    if (orbidex::ReadHostFile((dir_ / name).string(), bytes)) return true;
    return Fail("cannot read " + name);
  }

  // Returns false so that a caller can report and give up in one statement.
  bool Fail(const std::string& message) {
    std::fprintf(stderr, "softfont check: %s\n", message.c_str());
    ok_ = false;
    return false;
  }

  bool ok() const { return ok_; }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
  std::map<std::string, std::bitset<256>> fonts_;
  bool ok_ = true;
};

Printed PlannerText(Checker& checker, const std::string& bytes) {
  Printed printed{kSamplePlanner, {}};
  // An empty file would pass the remainder test, so it is refused separately.
  if (bytes.empty() || bytes.size() % kPlannerRecordBytes != 0) {
    checker.Fail(std::string(kSamplePlanner) + " is not made of 52-byte records");
    return printed;
  }
  // Only the first kPlannerLineWidth bytes of each record are taken as printed text; the rest of
  // the record is passed over. Positions count from 1.
  for (std::size_t r = 0; r < bytes.size() / kPlannerRecordBytes; ++r)
    for (std::size_t c = 0; c < kPlannerLineWidth; ++c)
      printed.codes.emplace_back(static_cast<unsigned char>(bytes[r * kPlannerRecordBytes + c]),
                                 Position("record", r + 1, c + 1));
  return printed;
}

// Lists every code IsPlannerCode accepts, so the fonts are also checked for codes the sample
// planner happens not to contain.
Printed PageCodeSet() {
  Printed printed{"the planner builder's code set", {}};
  for (int code = 0; code < 256; ++code)
    if (orbidex::IsPlannerCode(static_cast<unsigned char>(code)))
      printed.codes.emplace_back(static_cast<unsigned char>(code), "code " + std::to_string(code));
  return printed;
}

Printed ChartPages(Checker& checker, const std::string& name, const std::string& bytes) {
  Printed printed{name, {}};
  std::size_t line = 1, column = 1;
  for (char ch : bytes) {
    if (ch == '\n') {
      ++line;
      column = 1;
      continue;
    }
    // Line ends are left out here, which is why main passes no control codes when it checks these
    // pages.
    if (ch != '\r' && line >= kFirstChartLine && line <= kLastChartLine)
      printed.codes.emplace_back(static_cast<unsigned char>(ch), Position("line", line, column));
    ++column;
  }
  // The count starts at 1 and rises at each line feed, so the last chart line must itself end in
  // one. The codes gathered so far are still returned and checked.
  if (line <= kLastChartLine)
    checker.Fail(name + " has fewer than " + std::to_string(kLastChartLine) + " lines");
  return printed;
}

// Keeps every byte, line ends included, and leaves it to the caller to name the control codes
// Check should skip.
Printed DocumentText(const std::string& name, const std::string& bytes) {
  Printed printed{name, {}};
  std::size_t line = 1, column = 1;
  for (char ch : bytes) {
    printed.codes.emplace_back(static_cast<unsigned char>(ch), Position("line", line, column));
    ++column;
    // Counted after the code is stored, so a line feed belongs to the line it ends.
    if (ch == '\n') {
      ++line;
      column = 1;
    }
  }
  return printed;
}

}  // namespace

// Returns 2 for wrong usage, 1 for a failed check or stamp, and 0 once the stamp is written.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PACKAGE-DIR STAMP-FILE\n", argv[0]);
    return 2;
  }
  Checker checker(argv[1]);
  std::vector<std::string> plannerFonts;
  for (const orbidex::PlannerSize& size : orbidex::kPlannerSizes)
    plannerFonts.emplace_back(size.softfont);
  for (const std::string& font : plannerFonts) checker.LoadFont(font);
  checker.LoadFont(kDocumentFont);
  // Stops here because checks against a font that did not load would report every code.
  if (!checker.ok()) return 1;

  std::string bytes;
  const Printed codeSet = PageCodeSet();
  if (checker.ReadSource(kSamplePlanner, bytes)) {
    const Printed planner = PlannerText(checker, bytes);
    for (const std::string& font : plannerFonts) {
      checker.Check(planner, font);
      checker.Check(codeSet, font);
    }
  }
  for (const char* natal : kNatalFiles) {
    if (!checker.ReadSource(natal, bytes)) continue;
    // The booklet font is not loaded by name above, so it must be among the fonts that were.
    checker.Check(ChartPages(checker, natal, bytes), kBookletFont);
  }
  std::vector<std::string> documents;
  std::error_code ec;
  // If the directory cannot be opened, the error code form gives an empty loop, and the test for
  // no documents below reports the failure.
  for (const fs::directory_entry& entry : fs::directory_iterator(checker.dir(), ec)) {
    const std::string name = entry.path().filename().string();
    // The length test keeps the subtraction from wrapping round on short names. The ending is
    // matched in capitals only.
    if (name.size() > 4 && name.substr(name.size() - 4) == ".DOC") documents.push_back(name);
  }
  // Directory order is unspecified; sorting keeps the messages in the same order from run to run.
  std::sort(documents.begin(), documents.end());
  if (documents.empty()) checker.Fail("no documentation files");
  for (const std::string& document : documents)
    if (checker.ReadSource(document, bytes))
      checker.Check(DocumentText(document, bytes), kDocumentFont, "\r\n\f");
  if (!checker.ok()) return 1;

  // Reached only when every check has passed, so a failed run leaves an earlier stamp as it was.
  std::ofstream stamp(argv[2], std::ios::trunc);
  stamp << "every printed code has its glyph\n";
  return stamp ? 0 : 1;
}
