// ZOO archives put together byte by byte from the format's published
// layout, as the ZOO programs of DOS and Unix wrote them, independently of
// our writer; packed members take their data from the tests' LZW encoder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orbidex::test {

// Little-endian fields.
inline void Set16(std::string& b, std::size_t at, unsigned v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
inline void Set32(std::string& b, std::size_t at, std::uint32_t v) {
  Set16(b, at, v & 0xFFFF);
  Set16(b, at + 2, v >> 16);
}
inline unsigned Get16(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
inline std::uint32_t Get32(const std::string& b, std::size_t at) {
  return Get16(b, at) | static_cast<std::uint32_t>(Get16(b, at + 2)) << 16;
}

struct FixtureMember {
  int type = 2;
  int method = 0;
  std::string shortName{};
  std::string longName{};          // type 2 only
  std::string directory{};         // type 2 only
  std::string data{};              // as stored
  std::uint32_t originalSize = 0;  // 0: the size of data
  bool deleted = false;
  std::string comment{};
  std::string original{};  // packed members: what data expands to, for the CRC
};

constexpr unsigned kDate = (46u << 9) | (12u << 5) | 20u;   // 20 Dec 2026
constexpr unsigned kTime = (22u << 11) | (28u << 5) | 15u;  // 22:28:30

// The header (42 bytes, or the 34 of the first format), the archive comment,
// then each member as entry, data and comment, then a type-1 entry with a
// next pointer of 0.
std::string FixtureArchive(const std::vector<FixtureMember>& members,
                           const std::string& archiveComment = "", bool firstFormat = false);

}  // namespace orbidex::test
