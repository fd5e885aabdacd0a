/*
 * Lays out an archive in one growing string. Each pointer is worked out from the string's length
 * just before an entry is appended, so the parts must be added in exactly the order the offsets
 * assume. Bytes not written stay 0, since the header and the entries start as zero bytes.
 */
#include "zoo_fixture.h"

#include <algorithm>
#include <cstring>

#include "archives/crc16.h"

namespace orbidex::test {

// The header (42 bytes, or the 34 of the first format), the archive comment,
// then each member as entry, data and comment, then a type-1 entry with a
// next pointer of 0.
std::string FixtureArchive(const std::vector<FixtureMember>& members,
                           const std::string& archiveComment, bool firstFormat) {
  const std::size_t headerSize = firstFormat ? 34 : 42;
  std::string a(headerSize, '\0');
  std::memcpy(a.data(), "ZOO 2.00 Archive.\x1a", 18);
  Set32(a, 20, 0xFDC4A7DC);
  const auto first = static_cast<std::uint32_t>(headerSize + archiveComment.size());
  Set32(a, 24, first);
  // The negative of the pointer before it, so that the two fields add up to 0 modulo 2^32: 42 is
  // stored beside 0xFFFFFFD6.
  Set32(a, 28, 0u - first);
  a[32] = 2;
  a[33] = 0;
  if (!firstFormat) {
    a[34] = 1;
    Set32(a, 35, archiveComment.empty() ? 0 : static_cast<std::uint32_t>(headerSize));
    Set16(a, 39, static_cast<unsigned>(archiveComment.size()));
  }
  a += archiveComment;
  for (const FixtureMember& m : members) {
    std::string e(m.type == 1 ? 51 : 56, '\0');
    std::string variable;
    if (m.type == 2) {
      // Both lengths count the closing NUL, so "ab" gives 3, and 0 means the name is absent.
      variable.push_back(static_cast<char>(m.longName.empty() ? 0 : m.longName.size() + 1));
      variable.push_back(static_cast<char>(m.directory.empty() ? 0 : m.directory.size() + 1));
      if (!m.longName.empty()) variable += m.longName + '\0';
      if (!m.directory.empty()) variable += m.directory + '\0';
      variable += std::string("\1\0", 2);  // MS-DOS
    }
    // With a 42-byte header and no comments, a first type 1 member of 10 bytes has its entry at
    // 42, its data at 93 and its next pointer set to 103.
    const std::size_t entryAt = a.size();
    const std::size_t dataAt = entryAt + e.size() + variable.size();
    const std::size_t commentAt = dataAt + m.data.size();
    Set32(e, 0, 0xFDC4A7DC);
    e[4] = static_cast<char>(m.type);
    e[5] = static_cast<char>(m.method);
    Set32(e, 6, static_cast<std::uint32_t>(commentAt + m.comment.size()));
    Set32(e, 10, static_cast<std::uint32_t>(dataAt));
    Set16(e, 14, kDate);
    Set16(e, 16, kTime);
    const std::string& unpacked = m.original.empty() ? m.data : m.original;
    Set16(e, 18, Crc16(unpacked));
    Set32(e, 20, m.originalSize ? m.originalSize : static_cast<std::uint32_t>(unpacked.size()));
    Set32(e, 24, static_cast<std::uint32_t>(m.data.size()));
    e[28] = static_cast<char>(m.method == 2 ? 2 : 1);
    e[29] = static_cast<char>(m.method == 2 ? 1 : 0);
    e[30] = m.deleted ? 1 : 0;
    Set32(e, 32, m.comment.empty() ? 0 : static_cast<std::uint32_t>(commentAt));
    Set16(e, 36, static_cast<unsigned>(m.comment.size()));
    // Cut to 12 bytes, which leaves byte 50 as the closing NUL.
    std::memcpy(e.data() + 38, m.shortName.data(), std::min<std::size_t>(m.shortName.size(), 12));
    if (m.type == 2) {
      Set16(e, 51, static_cast<unsigned>(variable.size()));
      e[53] = 127;  // time zone unknown
      // Appended before the CRC is taken, as the CRC covers the names too.
      e += variable;
      Set16(e, 54, Crc16(e));  // over the entry with its CRC field still 0
    }
    a += e + m.data + m.comment;
  }
  std::string end(51, '\0');
  Set32(end, 0, 0xFDC4A7DC);
  end[4] = 1;
  return a + end;
}

}  // namespace orbidex::test
