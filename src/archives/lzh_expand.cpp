// The LZH expander. Everything it reads is checked before it is used: code
// tables that cannot be decoded, counts past their tables, matches before
// the start or past the end, and data that runs out all make it fail.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "archives/lzh_coder.h"
#include "archives/lzh_format.h"

namespace orbidex {

namespace {

using namespace lzh;

// Bits most significant first; past the end it reads zeros and marks the
// data as overrun.
class BitReader {
 public:
  explicit BitReader(std::string_view bytes)
      : bytes_(reinterpret_cast<const unsigned char*>(bytes.data())), size_(bytes.size()) {
    Refill();
  }
  // count is at most 16.
  std::uint32_t Peek(int count) const {
    return count == 0 ? 0 : static_cast<std::uint32_t>(acc_ >> (64 - count));
  }
  void Skip(int count) {
    acc_ <<= count;
    bits_ -= count;
    if (bits_ < 16) Refill();
  }
  std::uint32_t Get(int count) {
    const std::uint32_t v = Peek(count);
    Skip(count);
    return v;
  }
  // True when more bits were taken than the data holds.
  bool Overrun() const { return at_ >= size_ && bits_ < padding_; }

 private:
  void Refill() {
    while (bits_ <= 56) {
      std::uint64_t byte = 0;
      if (at_ < size_)
        byte = bytes_[at_++];
      else
        padding_ += 8;
      acc_ |= byte << (56 - bits_);
      bits_ += 8;
    }
  }

  const unsigned char* bytes_;
  std::size_t size_;
  std::size_t at_ = 0;
  std::uint64_t acc_ = 0;
  int bits_ = 0;     // valid bits in acc_, padding included
  int padding_ = 0;  // of them, zeros read past the end
};

// A Huffman code decoded by one look-up of its longest length.
class Decoder {
 public:
  // From code lengths (0: unused). False when they overfill the code. A
  // code left incomplete is taken; only its unused codes fail.
  bool Build(const std::uint8_t* len, int count) {
    std::array<int, kMaxCodeLength + 1> lengths{};
    maxLength_ = 0;
    for (int i = 0; i < count; ++i) {
      if (len[i] > kMaxCodeLength) return false;
      ++lengths[len[i]];
      maxLength_ = std::max<int>(maxLength_, len[i]);
    }
    lengths[0] = 0;
    std::uint32_t units = 0;
    for (int l = 1; l <= kMaxCodeLength; ++l)
      units += static_cast<std::uint32_t>(lengths[l]) << (kMaxCodeLength - l);
    if (units > (1u << kMaxCodeLength) || maxLength_ == 0) return false;
    table_.assign(std::size_t{1} << maxLength_, kUnused);
    std::array<std::uint32_t, kMaxCodeLength + 2> next{};
    for (int l = 1; l <= kMaxCodeLength; ++l) next[l + 1] = (next[l] + lengths[l]) << 1;
    for (int i = 0; i < count; ++i) {
      const int l = len[i];
      if (l == 0) continue;
      const std::uint32_t code = next[l]++;
      const std::size_t from = std::size_t{code} << (maxLength_ - l);
      const std::size_t to = std::size_t{code + 1} << (maxLength_ - l);
      std::fill(table_.begin() + static_cast<std::ptrdiff_t>(from),
                table_.begin() + static_cast<std::ptrdiff_t>(to),
                static_cast<std::uint32_t>(i) | (static_cast<std::uint32_t>(l) << 16));
    }
    return true;
  }
  // A table of one code, which takes no bits.
  void Single(int symbol) {
    maxLength_ = 0;
    table_.assign(1, static_cast<std::uint32_t>(symbol));
  }
  // The next symbol, or -1 for a code the table does not hold.
  int Next(BitReader& in) const {
    const std::uint32_t e = table_[in.Peek(maxLength_)];
    if (e == kUnused) return -1;
    in.Skip(static_cast<int>(e >> 16));
    return static_cast<int>(e & 0xFFFF);
  }

 private:
  static constexpr std::uint32_t kUnused = 0xFFFFFFFF;
  int maxLength_ = 0;
  std::vector<std::uint32_t> table_;
};

// The code-length table or the position table (lzh_compress.cpp writes them).
bool ReadShortTable(BitReader& in, int codes, int countBits, int special, Decoder& decoder) {
  const int n = static_cast<int>(in.Get(countBits));
  if (n == 0) {
    const int symbol = static_cast<int>(in.Get(countBits));
    if (symbol >= codes) return false;
    decoder.Single(symbol);
    return true;
  }
  if (n > codes) return false;
  std::array<std::uint8_t, kLengthCodes + 2> len{};
  for (int i = 0; i < n;) {
    int k = static_cast<int>(in.Get(3));
    if (k == 7) {
      while (in.Get(1) == 1)
        if (++k > kMaxCodeLength) return false;
    }
    len[static_cast<std::size_t>(i++)] = static_cast<std::uint8_t>(k);
    if (i == special) {
      const int zeros = static_cast<int>(in.Get(2));
      if (i + zeros > codes) return false;
      i += zeros;  // len is zero there already
    }
  }
  return !in.Overrun() && decoder.Build(len.data(), codes);
}

bool ReadCodeTable(BitReader& in, const Decoder& lengthCode, Decoder& decoder) {
  const int n = static_cast<int>(in.Get(kCodeBits));
  if (n == 0) {
    const int symbol = static_cast<int>(in.Get(kCodeBits));
    if (symbol >= kCodes) return false;
    decoder.Single(symbol);
    return true;
  }
  if (n > kCodes) return false;
  std::array<std::uint8_t, kCodes> len{};
  for (int i = 0; i < n;) {
    const int t = lengthCode.Next(in);
    if (t < 0 || in.Overrun()) return false;
    if (t > 2) {
      len[static_cast<std::size_t>(i++)] = static_cast<std::uint8_t>(t - 2);
      continue;
    }
    const int run = t == 0   ? 1
                    : t == 1 ? static_cast<int>(in.Get(4)) + 3
                             : static_cast<int>(in.Get(kCodeBits)) + 20;
    if (i + run > n) return false;
    i += run;
  }
  return !in.Overrun() && decoder.Build(len.data(), kCodes);
}

// The expanded bytes: a buffer that keeps the dictionary's reach of what
// went before and hands the rest to the sink as it fills.
class Output {
 public:
  Output(LzhDictionary d, std::uint64_t total, const LzhSink& sink)
      : keep_(std::size_t{1} << d.bits), total_(total), sink_(sink) {
    buffer_.resize(keep_ + kChunk + kMaxMatch);
  }
  std::uint64_t Left() const { return total_ - done_; }
  void Literal(unsigned char c) {
    buffer_[pos_++] = c;
    ++done_;
  }
  // False for a match before the start or past the end.
  bool Match(std::uint32_t distance, int length) {
    if (distance > done_ || static_cast<std::uint64_t>(length) > Left()) return false;
    unsigned char* to = buffer_.data() + pos_;
    const unsigned char* from = to - distance;
    if (distance >= static_cast<std::uint32_t>(length))
      std::memcpy(to, from, static_cast<std::size_t>(length));
    else
      for (int i = 0; i < length; ++i) to[i] = from[i];
    pos_ += static_cast<std::size_t>(length);
    done_ += static_cast<std::uint64_t>(length);
    return true;
  }
  // Makes room for the next code; false when the sink refuses.
  bool Room() {
    if (pos_ + kMaxMatch <= buffer_.size()) return true;
    if (!Flush()) return false;
    const std::size_t kept = std::min(pos_, keep_);
    std::memmove(buffer_.data(), buffer_.data() + pos_ - kept, kept);
    pos_ = sent_ = kept;
    return true;
  }
  bool Flush() {
    const bool ok =
        pos_ == sent_ || sink_(std::string_view(
                             reinterpret_cast<const char*>(buffer_.data()) + sent_, pos_ - sent_));
    sent_ = pos_;
    return ok;
  }

 private:
  static constexpr std::size_t kChunk = 1 << 16;
  std::size_t keep_;
  std::uint64_t total_;
  const LzhSink& sink_;
  std::vector<unsigned char> buffer_;
  std::size_t pos_ = 0;   // next byte in buffer_
  std::size_t sent_ = 0;  // buffer_ up to here went to the sink
  std::uint64_t done_ = 0;
};

}  // namespace

bool LzhExpand(std::string_view packed, LzhDictionary dictionary, std::uint64_t originalSize,
               const LzhSink& sink) {
  if (dictionary.bits < 8 || dictionary.bits > 16) return false;
  BitReader in(packed);
  Output out(dictionary, originalSize, sink);
  Decoder lengthCode, code, position;
  const int positionCodes = PositionCodes(dictionary);
  const int positionBits = PositionCodeBits(dictionary);
  while (out.Left() > 0) {
    int blockCodes = static_cast<int>(in.Get(16));
    if (blockCodes == 0 || in.Overrun()) return false;
    if (!ReadShortTable(in, kLengthCodes, kLengthCodeBits, kLengthSpecial, lengthCode) ||
        !ReadCodeTable(in, lengthCode, code) ||
        !ReadShortTable(in, positionCodes, positionBits, -1, position))
      return false;
    // A block may run on past the data's end; the rest of it is not read.
    for (; blockCodes > 0 && out.Left() > 0; --blockCodes) {
      if (!out.Room()) return false;
      const int c = code.Next(in);
      if (c < 0) return false;
      if (c < 256) {
        out.Literal(static_cast<unsigned char>(c));
      } else {
        const int pc = position.Next(in);
        if (pc < 0) return false;
        std::uint32_t p = static_cast<std::uint32_t>(pc);
        if (pc > 1) p = (1u << (pc - 1)) | in.Get(pc - 1);
        if (!out.Match(p + 1, c - 256 + kMinMatch)) return false;
      }
      if (in.Overrun()) return false;
    }
  }
  return out.Flush();
}

std::optional<std::string> LzhExpandToString(std::string_view packed, LzhDictionary dictionary,
                                             std::uint64_t originalSize) {
  std::string out;
  if (!LzhExpand(packed, dictionary, originalSize, [&out](std::string_view bytes) {
        out.append(bytes);
        return true;
      }))
    return std::nullopt;
  return out;
}

}  // namespace orbidex
