// The natal and positions files are read back by every sibling program, and
// a user can hand them anything: the readers must survive any bytes (no
// crash, no hang, no read outside the input) and report what they refuse.
// Inputs are fixed nasty cases, random byte strings and mutations of files
// the library's own writers made, all from a fixed seed so that a failure
// reproduces.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "astro/natal_chart.h"
#include "astro/personal_events.h"
#include "astro/planner_positions.h"
#include "astro/positions_file.h"
#include "sample_details.h"
#include "support/hostile_bytes.h"

namespace orbidex::astro {
namespace {

using namespace std::string_view_literals;

constexpr auto kSeed = test::kHostileSeed;

// Bytes that mean something to these readers.
constexpr std::string_view kTelling = "\0\r\n\t\x1a\xff\x80,:;-+.()' 0123456789DEBPWNaez"sv;

std::vector<std::string> NastyInputs() {
  std::vector<std::string> inputs = {
      "",
      "\r",
      "\n",
      "\r\n",
      "\n\r",
      "\x1a",
      "\xff",
      ",",
      ",,,,,,,,,",
      "END",
      "END,0,0",
      "POSITIONS",
      "POSITIONS,4,X,B,02,2024,0,0,+00:00,29\r\nEND,29,0\r\n",
      "POSITIONS,4,X,B,00,2399,90,-180,+14:00,365\r\nD,2399-01-01\r\nE\r\n",
      "POSITIONS,4,X,B,13,2024,0,0,+00:00,31\r\n",
      "POSITIONS,4,X,B,0,99999,0,0,+99:99,0\r\n",
      "POSITIONS,4,X,B,02,2024,0,0,+00:00,29\r\nN,0,0,0,0,0,0,0,0,0,0,0,0,0\r\nV\r\nP,,,,,,9\r\n"
      "END,29,0,1,1\r\n",
      "Ann\r\nBase name:",
      "Ann\r\nBase name:        X\r\nBirth date:       -\r\n"};
  for (char c : "\0\r\n\x1a\xff,-: "sv) inputs.push_back(std::string(4096, c));
  inputs.push_back(std::string(1, '\0'));
  inputs.push_back(std::string(270, '\n'));
  inputs.push_back(std::string(9000, '9'));
  std::string labelsOnly = "Name\r\n";
  for (int k = 0; k < kNatalFileLines; ++k) labelsOnly += "Birth date:       \r\n";
  inputs.push_back(labelsOnly);
  return inputs;
}

// Byte flips, line ends, NUL, end-of-file marks and 0xFF inserted, and
// numbers swapped for ones no writer makes.
std::vector<std::string> Mutations(const std::string& sample, std::mt19937& rng) {
  std::vector<std::string> out = test::FlipsAndInsertions(sample, rng, 32);
  const auto anywhere = [&rng](std::size_t size) {
    return std::uniform_int_distribution<std::size_t>(0, size)(rng);
  };
  const auto numeric = [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; };
  std::vector<std::pair<std::size_t, std::size_t>> numbers;  // start, length
  for (std::size_t i = 0; i < sample.size();) {
    std::size_t j = i;
    while (j < sample.size() && numeric(sample[j])) ++j;
    if (j > i) numbers.emplace_back(i, j - i);
    i = std::max(j, i + 1);
  }
  const std::string extremes[] = {"",
                                  "-",
                                  "+",
                                  ".",
                                  "-0",
                                  "1e9",
                                  "nan",
                                  "inf",
                                  "2147483648",
                                  "-2147483649",
                                  "0x1F",
                                  "1,2",
                                  std::string(400, '9'),
                                  "99999999999999999999"};
  for (int k = 0; k < 64 && !numbers.empty(); ++k) {
    const auto [start, length] = numbers[anywhere(numbers.size() - 1)];
    for (const std::string& extreme : extremes)
      out.push_back(sample.substr(0, start) + extreme + sample.substr(start + length));
  }
  return out;
}

struct Outcome {
  bool ok;
  std::string error;
};

// One reader: a file its writer made and how to read bytes with it.
struct Reader {
  const char* name;
  std::string (*sample)();
  Outcome (*read)(std::string_view bytes);
};

void PrintTo(const Reader& reader, std::ostream* os) { *os << reader.name; }

// A short period keeps the sample quick to compute.
NatalDetails SampleDetails() { return samples::SampleDetails(2, 2024); }

std::string NatalSample() {
  NatalChart chart;
  std::string error;
  EXPECT_TRUE(ComputeNatalChart(SampleDetails(), chart, error)) << error;
  return WriteNatalFile(SampleDetails(), chart);
}

std::string PositionsSample() {
  PlannerPositions positions;
  NatalChart chart;
  std::string error;
  EXPECT_TRUE(ComputePlannerPositions(SampleDetails(), LocalClock::Fixed(-5), positions, error))
      << error;
  EXPECT_TRUE(ComputeNatalChart(SampleDetails(), chart, error)) << error;
  EXPECT_TRUE(AddPersonalEvents(chart, LocalClock::Fixed(-5), positions, error)) << error;
  return WritePositionsFile(positions);
}

const Reader kReaders[] = {
    {"NatalFile", NatalSample,
     [](std::string_view bytes) {
       const NatalFileContents c = ReadNatalFile(bytes);
       return Outcome{c.ok(), c.error};
     }},
    {"PositionsFile", PositionsSample,
     [](std::string_view bytes) {
       const PositionsFileContents c = ReadPositionsFile(bytes);
       return Outcome{c.ok(), c.error};
     }},
};

class HostileInput : public ::testing::TestWithParam<Reader> {};

TEST_P(HostileInput, SurvivesAnyBytesAndSaysWhatItRefuses) {
  const Reader& reader = GetParam();
  const std::string sample = reader.sample();
  ASSERT_TRUE(reader.read(sample).ok) << reader.read(sample).error;

  // Nothing here is a whole file: every one must be refused with a reason.
  const auto refused = [&](const std::string& bytes, std::string_view what) {
    const Outcome outcome = reader.read(bytes);
    EXPECT_FALSE(outcome.ok) << what << " of " << bytes.size() << " bytes";
    EXPECT_FALSE(outcome.error.empty()) << what << " of " << bytes.size() << " bytes";
  };
  std::mt19937 rng(kSeed);
  for (const std::string& bytes : NastyInputs()) refused(bytes, "a nasty input");
  for (int k = 0; k < 256; ++k) refused(test::RandomBytes(rng, kTelling), "random bytes");
  // A file cut before its last line ends has lost a line.
  for (std::size_t cut = 0; cut + 2 < sample.size(); ++cut)
    if (sample[cut] == '\r' || sample[cut] == '\n' || (cut > 0 && sample[cut - 1] == '\n'))
      refused(sample.substr(0, cut), "a truncated file");

  // Mutations may or may not still be whole files; they only must not hurt.
  for (const std::string& bytes : Mutations(sample, rng)) reader.read(bytes);
}

INSTANTIATE_TEST_SUITE_P(Readers, HostileInput, ::testing::ValuesIn(kReaders),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace orbidex::astro
