/*
 * Expands one archive member by the method it was packed with and checks the result.
 * ExpandZooMember wraps the caller's sink in one that also keeps a running CRC-16 and byte count,
 * and Expand picks the routine for the member's method. Blocks reach the caller's sink before the
 * final check, so what it has received counts only once kDone comes back.
 */
#include "archives/zoo_methods.h"

#include <algorithm>
#include <string>

#include "archives/crc16.h"
#include "archives/lzh_coder.h"

namespace orbidex {

namespace {

constexpr std::size_t kBlock = 1 << 16;

ZooExpansion CopyStored(const ReadAt& read, const ZooMemberInfo& member, const ByteSink& sink) {
  // A stored member is a plain copy, so unequal sizes are damage before anything is read.
  if (member.packedSize != member.originalSize) return ZooExpansion::kDamaged;
  std::string block;
  for (std::uint64_t done = 0; done < member.packedSize; done += block.size()) {
    const auto count =
        static_cast<std::size_t>(std::min<std::uint64_t>(member.packedSize - done, kBlock));
    if (!read(member.dataOffset + done, count, block)) return ZooExpansion::kReadFailed;
    // A short or empty block ends the loop here; otherwise an empty one would leave done standing
    // still.
    if (block.size() < count) return ZooExpansion::kDamaged;
    if (!sink(block)) return ZooExpansion::kWriteFailed;
  }
  return ZooExpansion::kDone;
}

// Method 2 is the -lh5- coder; its stream is read whole, as the coder takes it.
ZooExpansion ExpandLh5(const ReadAt& read, const ZooMemberInfo& member, const ByteSink& sink) {
  std::string packed;
  if (!read(member.dataOffset, member.packedSize, packed)) return ZooExpansion::kReadFailed;
  // LzhExpand returns the same false for a refusing sink and for bad data; this flag tells them
  // apart.
  bool refused = false;
  if (LzhExpand(packed, kLh5, member.originalSize, [&](std::string_view bytes) {
        refused = !sink(bytes);
        return !refused;
      }))
    return ZooExpansion::kDone;
  return refused ? ZooExpansion::kWriteFailed : ZooExpansion::kDamaged;
}

ZooExpansion Expand(const ReadAt& read, const ZooMemberInfo& member, const ByteSink& sink) {
  switch (member.method) {
    case 0: return CopyStored(read, member, sink);
    case 1:
      return ExpandZooLzw(read, member.dataOffset, member.packedSize, member.originalSize, sink);
    case 2: return ExpandLh5(read, member, sink);
    default: return ZooExpansion::kUnknownMethod;
  }
}

}  // namespace

ZooExpansion ExpandZooMember(const ReadAt& read, const ZooMemberInfo& member,
                             const ByteSink& sink) {
  std::uint16_t crc = 0;
  std::uint64_t total = 0;
  const ZooExpansion result = Expand(read, member, [&](std::string_view bytes) {
    crc = Crc16(bytes, crc);
    total += bytes.size();
    return sink(bytes);
  });
  if (result != ZooExpansion::kDone) return result;
  if (total != member.originalSize || crc != member.dataCrc) return ZooExpansion::kDamaged;
  return ZooExpansion::kDone;
}

}  // namespace orbidex
