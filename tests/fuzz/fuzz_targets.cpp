#include "fuzz_targets.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "archives/lzh_coder.h"
#include "archives/zoo_lzw.h"
#include "astro/natal_chart.h"
#include "astro/natal_file/natal_file.h"
#include "astro/personal_events.h"
#include "astro/planner_positions.h"
#include "astro/positions_file.h"
#include "astro/zone_database.h"
#include "headless.h"
#include "holidays/holiday_dates.h"
#include "holidays/holiday_loading.h"
#include "holidays/holiday_table.h"
#include "platform/keys.h"
#include "sample_details.h"
#include "zoo_lzw_encoder.h"

namespace orbidex::fuzz {

namespace {

using namespace std::string_view_literals;

std::string Shape(std::string_view text) {
  std::string shape;
  for (const char c : text)
    if (c < '0' || c > '9')
      shape += c;
    else if (shape.empty() || shape.back() != '#')
      shape += '#';
  return shape;
}

std::string PackageFile(const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(ORBIDEX_PACKAGE_DIR) / name;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string() + " (build the package first)");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The sample person's February 2024 at a fixed offset, and April 2026 in
// Melbourne, whose clocks go back on the 5th: between them every kind of
// line the writer makes.
std::vector<std::string> PositionsSeeds() {
  std::vector<std::string> seeds;
  const astro::ZoneDatabase zones((std::filesystem::path(ORBIDEX_TEST_ZONES) / "slim").string());
  for (auto [month, year, zone] : {std::tuple{2, 2024, ""}, {4, 2026, "Australia/Melbourne"}}) {
    astro::NatalDetails d = astro::samples::SampleDetails(month, year);
    d.useZone = zone;
    std::string error;
    const astro::LocalClock clock = *zone ? astro::ClockOfPlace(zone, d.useUtcOffset, zones, error)
                                          : astro::LocalClock::Fixed(d.useUtcOffset);
    astro::NatalChart chart;
    astro::PlannerPositions positions;
    if (!astro::ComputeNatalChart(d, chart, error) ||
        !astro::ComputePlannerPositions(d, clock, positions, error) ||
        !astro::AddPersonalEvents(chart, clock, positions, error))
      throw std::runtime_error("the sample positions: " + error);
    seeds.push_back(astro::WritePositionsFile(positions));
  }
  return seeds;
}

Outcome RunPositions(const std::string& bytes) {
  const astro::PositionsFileContents read = astro::ReadPositionsFile(bytes);
  if (!read.ok()) return {Shape(read.error), true, {}};
  // Written again, what was accepted reads back, and stays as it is from
  // then on (the writer rounds to its decimals once).
  const astro::PositionsFileContents again =
      astro::ReadPositionsFile(astro::WritePositionsFile(read.positions));
  if (!again.ok()) return {"accepted", false, "written again, it is refused: " + again.error};
  if (astro::ReadPositionsFile(astro::WritePositionsFile(again.positions)).positions !=
      again.positions)
    return {"accepted", false, "written again, it reads back changed"};
  return {"accepted", false, {}};
}

std::vector<std::string> NatalSeeds() {
  return {PackageFile("SAMPLE.NAT"), PackageFile("ANNA.NAT"), PackageFile("JONES.NAT")};
}

Outcome RunNatal(const std::string& bytes) {
  const astro::NatalFileContents read = astro::ReadNatalFile(bytes);
  if (!read.ok()) return {Shape(read.error), true, {}};
  const astro::NatalFileContents again =
      astro::ReadNatalFile(astro::WriteNatalFile(read.details, read.chart));
  if (!again.ok()) return {"accepted", false, "written again, it is refused: " + again.error};
  const astro::NatalFileContents third =
      astro::ReadNatalFile(astro::WriteNatalFile(again.details, again.chart));
  if (third.details != again.details || third.chart != again.chart)
    return {"accepted", false, "written again, it reads back changed"};
  return {"accepted", false, {}};
}

std::vector<std::string> HolidaySeeds() { return {PackageFile("HOLIDAYS.DAT")}; }

// The planner builder's reading of the bytes, then the holiday editor's
// loading of them as a file, answering its question about past years. The
// outcome names the kinds of line the input held and what the loading made
// of them.
Outcome RunHolidays(const std::string& bytes) {
  const std::vector<HolidayLine> lines = ReadHolidayLines(bytes);
  test::HeadlessShell hs;
  hs.StartLikeTheShell();
  hs.dir.Write("HOLIDAYS.DAT", bytes);
  const int currentYear = hs.clock.today.year;
  // Yes to dropping past years, and a key for the note on what was left
  // out once it has thrown away the keys typed ahead.
  test::ScriptedKeys& keys = hs.script();
  const int discards = keys.Discards() + 1;
  keys.TypeText("Y").Type(KeyEnter).When(
      [&keys, discards](const Console&) { return keys.Discards() >= discards; });
  keys.TypeText(" ");
  std::optional<HolidayTable> table;
  bool keysRanOut = false;
  try {
    table = LoadHolidayTable(*hs.shell);
  } catch (const test::ScriptExhausted&) {
    keysRanOut = true;
  }
  std::string shape;
  const auto has = [&shape](bool present, std::string_view kind) {
    if (present) shape += std::string(shape.empty() ? "" : ", ") + std::string(kind);
  };
  const auto any = [&lines](auto test) { return std::any_of(lines.begin(), lines.end(), test); };
  HolidayDate date;
  has(any([&](const HolidayLine& l) { return ParseHolidayDate(l.date, date); }), "dates");
  has(any([&](const HolidayLine& l) { return !ParseHolidayDate(l.date, date); }), "other dates");
  has(any([&](const HolidayLine& l) { return DateOfPastYear(l.date, currentYear); }), "past years");
  has(any([](const HolidayLine& l) { return !l.line2.empty(); }), "two lines");
  has(any([](const HolidayLine& l) { return l.line1.empty(); }), "no title");
  has(lines.size() < static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')),
      "end markers or blank lines");
  has(bytes.find('\x1a') != std::string::npos, "end of file mark");
  has(bytes.find('"') != std::string::npos, "quotes");
  if (keysRanOut) return {shape + "; asked again", false, {}};
  if (!table) return {shape + "; not loaded", true, {}};
  // Entries by powers of two: a file twice as long is a step towards a full
  // table.
  int magnitude = 0;
  for (int n = table->count; n > 0; n /= 2) ++magnitude;
  shape += table->Full() ? "; full" : "; entries below " + std::to_string(1 << magnitude);
  has(table->leftOut > 0, "some left out");
  if (table->count > HolidayTable::kMaxEntries || table->current < 0 ||
      (table->count > 0 && table->current >= table->count))
    return {shape, false,
            "the table holds " + std::to_string(table->count) + " entries, current " +
                std::to_string(table->current)};
  return {shape, false, {}};
}

// Bytes that do not compress, the same for a seed every run.
std::string Noise(std::size_t size, std::uint32_t seed) {
  std::string noise;
  for (std::size_t i = 0; i < size; ++i) {
    seed = seed * 1664525u + 1013904223u;
    noise.push_back(static_cast<char>(seed >> 24));
  }
  return noise;
}

// An LZH stream behind a line naming its method and original size,
// "-lh5- 20000": the numbers of the line are mutated as those of the text
// files are, the stream's bytes as any others.
std::vector<std::string> LzhSeeds() {
  const std::string planner = PackageFile("SAMPLE.B07");
  const std::string noise = Noise(3000, 2026);
  std::vector<std::string> seeds;
  const auto seed = [&seeds](std::string_view method, const std::string& data, LzhEnd end) {
    seeds.push_back(std::string(method) + " " + std::to_string(data.size()) + "\n" +
                    LzhCompress(data, *LzhDictionaryOf(method), end));
  };
  seed("-lh5-", planner.substr(0, 24000), LzhEnd::kLastBlock);
  seed("-lh5-", planner.substr(100000, 3000) + noise, LzhEnd::kEmptyBlock);
  seed("-lh6-", noise, LzhEnd::kLastBlock);
  seed("-lh7-", std::string(5000, 'A') + planner.substr(200000, 9000), LzhEnd::kLastBlock);
  return seeds;
}

Outcome RunLzh(const std::string& bytes) {
  const std::size_t lineEnd = bytes.find('\n');
  const std::string line = bytes.substr(0, std::min(lineEnd, bytes.size()));
  const auto dictionary = LzhDictionaryOf(line.substr(0, 5));
  std::uint64_t size = 0;
  std::size_t digits = 6;
  for (; digits < line.size() && digits < 16 && line[digits] >= '0' && line[digits] <= '9';
       ++digits)
    size = size * 10 + static_cast<std::uint64_t>(line[digits] - '0');
  if (lineEnd == std::string::npos || !dictionary || line.size() < 7 || line[5] != ' ' ||
      digits != line.size())
    return {"no method and size", true, {}};
  const std::string_view stream = std::string_view(bytes).substr(lineEnd + 1);
  // The bytes are kept only while they are few enough to compress again.
  constexpr std::uint64_t kKept = 1 << 20;
  std::uint64_t given = 0;
  std::string out;
  const bool ok = LzhExpand(stream, *dictionary, size, [&](std::string_view piece) {
    given += piece.size();
    if (given <= kKept) out.append(piece);
    return true;
  });
  int magnitude = 0;
  for (std::uint64_t n = given; n > 0; n /= 4) ++magnitude;
  const std::string shape = line.substr(0, 5) + (ok ? " expanded" : " refused") +
                            " after about 4^" + std::to_string(magnitude) + " bytes";
  if (given > size)
    return {shape, !ok, std::to_string(given) + " bytes given for " + std::to_string(size)};
  if (!ok) return {shape, true, {}};
  if (given != size) return {shape, false, "expanded to fewer bytes than its size"};
  if (size <= kKept && LzhExpandToString(LzhCompress(out, *dictionary), *dictionary, size) != out)
    return {shape, false, "what it expanded to does not come back through the compressor"};
  return {shape, false, {}};
}

// A ZOO member's LZW data behind a line with its original size, "20000":
// the data of the seeds comes from the tests' encoder, of planner text
// (codes of every width), noise (the table fills and is cleared), one byte
// repeated (each code the one being defined) and clears in between.
std::vector<std::string> LzwSeeds() {
  const std::string planner = PackageFile("SAMPLE.B07");
  const std::string noise = Noise(6000, 1989);
  std::vector<std::string> seeds;
  const auto seed = [&seeds](const std::string& data, test::ZooLzwOptions options = {}) {
    seeds.push_back(std::to_string(data.size()) + "\n" + test::ZooLzwEncode(data, options));
  };
  seed(planner.substr(0, 30000));
  seed(noise);
  seed(std::string(9000, 'a') + planner.substr(50000, 2000));
  seed(planner.substr(120000, 8000), {.clearEvery = 200});
  seed("");
  return seeds;
}

// Powers of 4, for outcomes that tell sizes apart by their magnitude.
int Magnitude(std::uint64_t n) {
  int magnitude = 0;
  for (; n > 0; n /= 4) ++magnitude;
  return magnitude;
}

Outcome RunLzw(const std::string& bytes) {
  const std::size_t lineEnd = bytes.find('\n');
  std::uint64_t size = 0;
  std::size_t digits = 0;
  for (; digits < bytes.size() && bytes[digits] >= '0' && bytes[digits] <= '9'; ++digits)
    size = size * 10 + static_cast<std::uint64_t>(bytes[digits] - '0');
  // Up to 7 digits: a code can stand for thousands of bytes, and a run
  // should take no longer than megabytes do.
  if (lineEnd == std::string::npos || digits == 0 || digits != lineEnd || digits > 7)
    return {"no size", true, {}};
  // The data between a mark and the next entry's tag, as in an archive:
  // the expander reads from its offset and no further than its length.
  const std::string_view data = std::string_view(bytes).substr(lineEnd + 1);
  const std::string archive = std::string("@)#(\0", 5) + std::string(data) + "\xdc\xa7\xc4\xfd";
  constexpr std::uint64_t kAt = 5;
  bool strayRead = false;
  const ReadAt inArchive = ReadFromBytes(archive);
  const ReadAt read = [&](std::uint64_t offset, std::size_t count, std::string& out) {
    strayRead |= offset < kAt || offset + count > kAt + data.size();
    return inArchive(offset, count, out);
  };
  // The bytes are kept only while they are few enough to encode again.
  constexpr std::uint64_t kKept = 1 << 20;
  std::uint64_t given = 0;
  std::string out;
  const ZooExpansion result =
      ExpandZooLzw(read, kAt, data.size(), size, [&](std::string_view piece) {
        given += piece.size();
        if (given <= kKept) out.append(piece);
        return true;
      });
  const bool ok = result == ZooExpansion::kDone;
  const std::string shape = std::string(ok ? "expanded" : "refused") + " after about 4^" +
                            std::to_string(Magnitude(given)) + " bytes, from 4^" +
                            std::to_string(Magnitude(data.size())) + " of data";
  if (strayRead) return {shape, !ok, "read outside its data"};
  if (given > size)
    return {shape, !ok, std::to_string(given) + " bytes given for " + std::to_string(size)};
  // Damaged data hands on whole blocks only, the last one when the data
  // ended well but its size is wrong.
  if (!ok && result != ZooExpansion::kDamaged) return {shape, true, "refused, but not as damaged"};
  if (!ok) return {shape, true, {}};
  if (given != size) return {shape, false, "expanded to fewer bytes than its size"};
  if (size <= kKept) {
    const std::string again = test::ZooLzwEncode(out);
    std::string back;
    if (ExpandZooLzw(ReadFromBytes(again), 0, again.size(), size,
                     [&back](std::string_view piece) {
                       back.append(piece);
                       return true;
                     }) != ZooExpansion::kDone ||
        back != out)
      return {shape, false, "what it expanded to does not come back through the encoder"};
  }
  return {shape, false, {}};
}

const std::array<Target, 5> kTargets = {{
    {"positions", PositionsSeeds, "\r\n,:+-.0123456789DECVPNE"sv, RunPositions},
    {"natal", NatalSeeds, "\r\n\x1a:,+-. 0123456789NSEW"sv, RunNatal},
    {"holidays", HolidaySeeds, "\r\n\x1a,/\" 0123456789"sv, RunHolidays},
    {"lzh", LzhSeeds,
     "\n -lh567\x00\xff"
     "0123456789"sv,
     RunLzh},
    {"lzw", LzwSeeds,
     "\n\x00\x01\x02\x80\xff"
     "0123456789"sv,
     RunLzw},
}};

}  // namespace

std::span<const Target> Targets() { return kTargets; }

}  // namespace orbidex::fuzz
