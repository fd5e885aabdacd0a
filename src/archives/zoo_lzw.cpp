#include "archives/zoo_lzw.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace orbidex {

namespace {

constexpr unsigned kClear = 256;
constexpr unsigned kEnd = 257;
constexpr unsigned kFirstFree = 258;
constexpr unsigned kMinBits = 9;
constexpr unsigned kMaxBits = 13;
constexpr unsigned kTableSize = 1u << kMaxBits;
constexpr std::size_t kBlock = 1 << 16;

// The packed bits, read a block at a time.
class BitReader {
 public:
  BitReader(const ReadAt& read, std::uint64_t offset, std::uint64_t size)
      : read_(read), next_(offset), left_(size) {}

  // False at the end of the data or when the read fails (failed() tells).
  bool Take(unsigned bits, unsigned& code) {
    while (count_ < bits) {
      if (at_ == block_.size() && !Refill()) return false;
      held_ |= std::uint32_t{static_cast<unsigned char>(block_[at_++])} << count_;
      count_ += 8;
    }
    code = held_ & ((1u << bits) - 1);
    held_ >>= bits;
    count_ -= bits;
    return true;
  }
  bool failed() const { return failed_; }

 private:
  bool Refill() {
    if (left_ == 0) return false;
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(left_, kBlock));
    if (!read_(next_, count, block_)) {
      failed_ = true;
      return false;
    }
    if (block_.empty()) return false;
    next_ += block_.size();
    left_ -= std::min<std::uint64_t>(left_, block_.size());
    at_ = 0;
    return true;
  }

  const ReadAt& read_;
  std::uint64_t next_;
  std::uint64_t left_;
  std::string block_;
  std::size_t at_ = 0;
  std::uint32_t held_ = 0;
  unsigned count_ = 0;
  bool failed_ = false;
};

// The expanded bytes, handed on in blocks; more than the member's size is
// damage.
class Output {
 public:
  Output(std::uint64_t limit, const ByteSink& sink) : limit_(limit), sink_(sink) {}
  bool Put(char c) {
    if (done_ + buffer_.size() >= limit_) {
      overrun_ = true;
      return false;
    }
    buffer_.push_back(c);
    return buffer_.size() < kBlock || Flush();
  }
  bool Flush() {
    done_ += buffer_.size();
    const bool ok = buffer_.empty() || sink_(buffer_);
    buffer_.clear();
    refused_ = !ok;
    return ok;
  }
  std::uint64_t total() const { return done_ + buffer_.size(); }
  bool overrun() const { return overrun_; }
  bool refused() const { return refused_; }

 private:
  std::uint64_t limit_;
  const ByteSink& sink_;
  std::string buffer_;
  std::uint64_t done_ = 0;
  bool overrun_ = false;
  bool refused_ = false;
};

}  // namespace

ZooExpansion ExpandZooLzw(const ReadAt& read, std::uint64_t offset, std::uint64_t packedSize,
                          std::uint64_t originalSize, const ByteSink& sink) {
  // Each code past the bytes is a previous code and a last byte.
  std::vector<std::uint16_t> prefix(kTableSize);
  std::vector<unsigned char> suffix(kTableSize);
  std::array<unsigned char, kTableSize> stack{};
  BitReader in(read, offset, packedSize);
  Output out(originalSize, sink);
  const auto failure = [&] {
    if (in.failed()) return ZooExpansion::kReadFailed;
    if (out.refused()) return ZooExpansion::kWriteFailed;
    return ZooExpansion::kDamaged;
  };

  unsigned bits = kMinBits;
  unsigned freeCode = kFirstFree;
  bool started = false;  // a string is there to extend
  unsigned previous = 0;
  unsigned char firstOfPrevious = 0;
  for (;;) {
    unsigned code = 0;
    if (!in.Take(bits, code)) return failure();
    if (code == kEnd) break;
    if (code == kClear) {
      bits = kMinBits;
      freeCode = kFirstFree;
      started = false;
      continue;
    }
    if (!started) {
      // The first code after a clear (or of the data) is a byte.
      if (code > 255) return ZooExpansion::kDamaged;
      if (!out.Put(static_cast<char>(code))) return failure();
      previous = code;
      firstOfPrevious = static_cast<unsigned char>(code);
      started = true;
      continue;
    }
    // The string of the code, last byte first; the code being defined by
    // this very step is the previous string plus its own first byte.
    std::size_t depth = 0;
    unsigned walk = code;
    if (code > freeCode || (code == freeCode && freeCode >= kTableSize))
      return ZooExpansion::kDamaged;
    if (code == freeCode) {
      walk = previous;
      stack[depth++] = firstOfPrevious;
    }
    while (walk > 255) {
      if (depth >= stack.size()) return ZooExpansion::kDamaged;
      stack[depth++] = suffix[walk];
      walk = prefix[walk];
    }
    const auto first = static_cast<unsigned char>(walk);
    stack[depth++] = first;
    while (depth > 0)
      if (!out.Put(static_cast<char>(stack[--depth]))) return failure();
    // A full table takes no more codes until the next clear.
    if (freeCode < kTableSize) {
      prefix[freeCode] = static_cast<std::uint16_t>(previous);
      suffix[freeCode] = first;
      ++freeCode;
      if (freeCode >= (1u << bits) && bits < kMaxBits) ++bits;
    }
    previous = code;
    firstOfPrevious = first;
  }
  if (!out.Flush()) return failure();
  return out.total() == originalSize ? ZooExpansion::kDone : ZooExpansion::kDamaged;
}

}  // namespace orbidex
