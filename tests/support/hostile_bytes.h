// Byte generators for the tests that feed every reader of files and
// terminal input with hostile bytes: random runs, and mutations of a valid
// sample. Each test brings its own "telling" bytes, the ones that steer its
// readers, so that the noise gets past their first checks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace orbidex::test {

inline constexpr std::mt19937::result_type kHostileSeed = 19870523;

// Up to 4 KiB of bytes, half of the runs drawn from the telling bytes only.
inline std::string RandomBytes(std::mt19937& rng, std::string_view telling) {
  std::string bytes(std::uniform_int_distribution<std::size_t>(0, 4096)(rng), '\0');
  const bool steer = rng() % 2 == 0;
  for (char& c : bytes)
    c = steer ? telling[rng() % telling.size()] : static_cast<char>(rng() & 0xFF);
  return bytes;
}

// The sample cut before every line boundary.
inline std::vector<std::string> Truncations(const std::string& sample) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i <= sample.size(); ++i)
    if (i == 0 || i == sample.size() || sample[i] == '\r' || sample[i] == '\n' ||
        sample[i - 1] == '\n')
      out.push_back(sample.substr(0, i));
  return out;
}

// Single byte flips (every byte of a short sample, 512 anywhere in a long
// one), then CR, LF, NUL, the end-of-file mark and 0xFF each inserted
// `insertions` times at random places.
inline std::vector<std::string> FlipsAndInsertions(const std::string& sample, std::mt19937& rng,
                                                   int insertions) {
  std::vector<std::string> out;
  const auto anywhere = [&rng](std::size_t size) {
    return std::uniform_int_distribution<std::size_t>(0, size)(rng);
  };
  constexpr std::size_t kFlips = 512;
  for (std::size_t k = 0; k < std::min(sample.size(), kFlips); ++k) {
    std::string s = sample;
    const std::size_t at = sample.size() <= kFlips ? k : anywhere(sample.size() - 1);
    const auto mask = static_cast<unsigned char>(1 + rng() % 255);
    s[at] = static_cast<char>(static_cast<unsigned char>(s[at]) ^ mask);
    out.push_back(std::move(s));
  }
  for (const char c : {'\r', '\n', '\0', '\x1a', '\xff'})
    for (int k = 0; k < insertions; ++k) {
      std::string s = sample;
      s.insert(anywhere(s.size()), 1, c);
      out.push_back(std::move(s));
    }
  return out;
}

}  // namespace orbidex::test
