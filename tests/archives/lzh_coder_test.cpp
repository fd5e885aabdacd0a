/*
 * Tests the LZH coder from both sides: what it compresses must come back unchanged through its own
 * expander and through the host's lha, and broken streams must be refused without giving out more
 * bytes than asked for. The round trips run each input against each of three dictionary sizes. The
 * broken streams are partly cut from a real one and partly put together bit by bit, since a
 * compressor would not produce them.
 */
#include "archives/lzh_coder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "archives/crc16.h"
#include "archives/lzh_writer.h"
#include "fake_programs.h"
#include "files.h"
#include "headless.h"

namespace orbidex {
namespace {

using test::HostHasTool;
using test::PseudoRandomBytes;
using test::RunHostTool;
using test::TempDir;

struct Method {
  std::string_view name;
  LzhDictionary dictionary;
};
constexpr Method kMethods[] = {{"-lh5-", kLh5}, {"-lh6-", kLh6}, {"-lh7-", kLh7}};

// Inputs that take the coder down each of its paths.
struct Input {
  std::string_view what;
  std::string (*make)(LzhDictionary);
};

// A stretch matched only by itself one dictionary back.
std::string FarMatch(LzhDictionary d) {
  // With 13 bits the reach is 8192: 300 bytes of stretch and 7892 of other noise put the second
  // copy exactly 8192 after the first, the longest distance the dictionary allows. A change to
  // either length must keep that sum.
  const std::size_t reach = std::size_t{1} << d.bits;
  const std::string stretch = PseudoRandomBytes(300, 3);
  return stretch + PseudoRandomBytes(reach - stretch.size(), 4) + stretch;
}

const Input kInputs[] = {
    {"an empty file", [](LzhDictionary) { return std::string(); }},
    {"literals only", [](LzhDictionary) { return PseudoRandomBytes(3000, 1); }},
    {"one repeated byte", [](LzhDictionary) { return std::string(100000, 'A'); }},
    {"one byte", [](LzhDictionary) { return std::string("x"); }},
    {"a match at the dictionary's far end", FarMatch},
    {"incompressible bytes over several blocks",
     [](LzhDictionary) { return PseudoRandomBytes(300000, 2); }},
    {"text and noise over several blocks",
     [](LzhDictionary) {
       std::string s;
       // Each round adds 0 to 6 bytes of noise seeded by its number, so repeated text and fresh
       // literals alternate.
       for (int i = 0; i < 4000; ++i)
         s += "Day " + std::to_string(i % 31) + ": Moon trine Venus\r\n" +
              PseudoRandomBytes(static_cast<std::size_t>(i % 7), static_cast<unsigned>(i));
       return s;
     }},
    {"the sample planner", [](LzhDictionary) { return test::PackageFile("SAMPLE.B07"); }},
};

TEST(LzhCoder, ExpandsWhatItCompresses) {
  for (const auto& method : kMethods)
    for (const auto& input : kInputs) {
      SCOPED_TRACE(std::string(method.name) + ", " + std::string(input.what));
      const std::string data = input.make(method.dictionary);
      const std::string packed = LzhCompress(data, method.dictionary);
      const auto back = LzhExpandToString(packed, method.dictionary, data.size());
      ASSERT_TRUE(back.has_value());
      // Compared inside EXPECT_TRUE so that a failure does not print both buffers, which can be
      // hundreds of kilobytes.
      EXPECT_TRUE(*back == data);
      // ZOO's stream ends with a block of no codes.
      const auto zoo = LzhExpandToString(LzhCompress(data, method.dictionary, LzhEnd::kEmptyBlock),
                                         method.dictionary, data.size());
      ASSERT_TRUE(zoo.has_value());
      EXPECT_TRUE(*zoo == data);
    }
}

TEST(LzhCoder, SmallerThanTheDataWhereTheDataRepeats) {
  const std::string planner = test::PackageFile("SAMPLE.B07");
  EXPECT_LT(LzhCompress(planner, kLh5).size(), planner.size() / 12);
  EXPECT_LT(LzhCompress(std::string(100000, 'A'), kLh5).size(), 1000u);
}

TEST(LzhCoder, LhaExtractsWhatItCompresses) {
  if (!HostHasTool("lha")) GTEST_SKIP() << "lha (Debian package lhasa) is not installed";
  TempDir dir;
  std::string archive;
  std::vector<std::string> expected;
  for (const auto& method : kMethods)
    for (const auto& input : kInputs) {
      const std::string data = input.make(method.dictionary);
      const std::string name = "M" + std::to_string(expected.size()) + ".BIN";
      const std::string packed = LzhCompress(data, method.dictionary);
      // The checksum and second size describe the data before compression; the first size is that
      // of the packed bytes that follow the header.
      archive += LzhMemberHeader({name, method.name, static_cast<std::uint32_t>(packed.size()),
                                  static_cast<std::uint32_t>(data.size()), Crc16(data), 0}) +
                 packed;
      expected.push_back(data);
    }
  // A zero byte where the next header would start ends the archive. It needs the counted
  // constructor, as a plain "\0" literal would append nothing.
  dir.Write("ALL.LZH", archive + std::string(1, '\0'));
  std::filesystem::create_directory(dir.path() / "out");
  std::string output;
  ASSERT_EQ(RunHostTool("lha", {"xfw=out", "ALL.LZH"}, dir.str(), output), 0) << output;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Members were numbered method by method, so the index gives back both: with eight inputs,
    // member 10 is method 1 and input 2, "-lh6-" with one repeated byte.
    SCOPED_TRACE(kMethods[i / std::size(kInputs)].name);
    SCOPED_TRACE(kInputs[i % std::size(kInputs)].what);
    EXPECT_TRUE(dir.Read("out/M" + std::to_string(i) + ".BIN") == expected[i]);
  }
}

// Streams written bit by bit, most significant first.
class Bits {
 public:
  Bits& Put(int count, std::uint32_t value) {
    for (int i = count - 1; i >= 0; --i) {
      // A new byte starts as zero, so bits never written in the last one read as zeros. Putting 5
      // in 3 bits gives 0xA0.
      if (used_ % 8 == 0) bytes_.push_back(0);
      if ((value >> i) & 1)
        bytes_.back() = static_cast<char>(bytes_.back() | (0x80 >> (used_ % 8)));
      ++used_;
    }
    return *this;
  }
  // A block of count codes that are all code, with one position code:
  // every table a table of one code.
  Bits& OneCodeBlock(int count, int code, int positionCode = 0) {
    // A table length of zero is followed by the table's single code, which then takes no bits in
    // the data. The block is therefore complete in 52 bits, whatever its count. The 4-bit position
    // fields fit kLh5, the dictionary these streams are read with.
    return Put(16, static_cast<std::uint32_t>(count))
        .Put(5, 0)
        .Put(5, 0)
        .Put(9, 0)
        .Put(9, static_cast<std::uint32_t>(code))
        .Put(4, 0)
        .Put(4, static_cast<std::uint32_t>(positionCode));
  }
  std::string bytes() const { return bytes_; }

 private:
  std::string bytes_;
  int used_ = 0;
};

TEST(LzhCoder, DamagedStreamsFail) {
  const std::string planner = test::PackageFile("SAMPLE.B07");
  const std::string packed = LzhCompress(planner, kLh5);
  // "A" then a match of 3 one back: "AAAA".
  const std::string aaaa = Bits().OneCodeBlock(1, 'A').OneCodeBlock(1, 256).bytes();
  // Proves that the hand-made blocks are valid, so the failures below come from the damage and not
  // from the builder. Code 256 is a match of length 3, and position code 0 means one byte back.
  ASSERT_EQ(LzhExpandToString(aaaa, kLh5, 4), std::optional<std::string>("AAAA"));

  struct Damage {
    std::string_view what;
    std::string stream;
    std::uint64_t size;
  };
  // Most hand-made rows break one limit by the least amount: literal/length codes end at 509 and
  // kLh5 position codes at 13. Position code 13 with twelve zero bits reaches 4097 back when only
  // one byte exists. Three codes of length 1 claim one and a half times the code space. A length
  // field of 7 followed by ten one bits means 17. In the unused run, code 2 with a 9-bit zero
  // stands for 20 codes where the count is 4.
  const Damage damages[] = {
      {"no data", "", 10},
      {"cut inside the first table", packed.substr(0, 3), planner.size()},
      {"cut inside the codes", packed.substr(0, packed.size() / 2), planner.size()},
      {"cut before the last byte", packed.substr(0, packed.size() - 1), planner.size()},
      {"a block of no codes", std::string(8, '\0'), 10},
      {"a match before the start", Bits().OneCodeBlock(1, 256).bytes(), 3},
      {"a match reaching past the end", aaaa, 2},
      {"a far match before the start",
       Bits().OneCodeBlock(1, 'A').OneCodeBlock(1, 256, 13).Put(12, 0).bytes(), 4},
      {"a lone literal/length code past the table", Bits().OneCodeBlock(1, 510).bytes(), 1},
      {"a lone position code past the table", Bits().OneCodeBlock(1, 'A', 14).bytes(), 1},
      {"code lengths that overfill the code",
       Bits().Put(16, 1).Put(5, 3).Put(3, 1).Put(3, 1).Put(3, 1).Put(2, 0).bytes(), 1},
      {"a code length past 16 bits",
       Bits().Put(16, 1).Put(5, 2).Put(3, 7).Put(10, 0x3FF).Put(3, 1).bytes(), 1},
      {"more code lengths than codes", Bits().Put(16, 1).Put(5, 20).bytes(), 1},
      {"a code-length table of no lengths", Bits().Put(16, 1).Put(5, 2).Put(3, 0).Put(3, 0).bytes(),
       1},
      {"more literal/length codes than there are",
       Bits().Put(16, 1).Put(5, 0).Put(5, 3).Put(9, 511).bytes(), 1},
      {"a run of unused codes past the count",
       Bits().Put(16, 1).Put(5, 0).Put(5, 2).Put(9, 4).Put(9, 0).bytes(), 1},
      {"more position codes than the dictionary has",
       Bits().Put(16, 1).Put(5, 0).Put(5, 0).Put(9, 0).Put(9, 'A').Put(4, 15).bytes(), 1},
  };
  for (const auto& d : damages) {
    SCOPED_TRACE(d.what);
    std::uint64_t given = 0;
    const bool ok = LzhExpand(d.stream, kLh5, d.size, [&](std::string_view bytes) {
      given += bytes.size();
      return true;
    });
    EXPECT_FALSE(ok);
    // Bytes may be handed over before the damage is met, so the total is only held to the limit,
    // not to zero.
    EXPECT_LE(given, d.size);
  }
}

TEST(LzhCoder, ChangedBytesNeverGoPastTheSize) {
  const std::string planner = test::PackageFile("SAMPLE.B07").substr(0, 40000);
  const std::string packed = LzhCompress(planner, kLh5);
  for (std::size_t at = 0; at < packed.size(); at += 7) {
    std::string changed = packed;
    // As 7 and 8 share no factor, the flipped bit moves through all eight positions: 0, 7, 6, 5
    // and so on.
    changed[at] = static_cast<char>(changed[at] ^ (1 << (at % 8)));
    std::uint64_t given = 0;
    // The result is ignored because a flipped bit can leave a stream that still expands, only to
    // other bytes.
    LzhExpand(changed, kLh5, planner.size(), [&](std::string_view bytes) {
      given += bytes.size();
      return true;
    });
    ASSERT_LE(given, planner.size()) << at;
  }
}

}  // namespace
}  // namespace orbidex
