// The LZH compressor: lazy matching over hash chains, as the fast deflate
// coders do it, and a block of static Huffman codes for every run of
// kBlockCodes codes.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "archives/lzh_coder.h"
#include "archives/lzh_format.h"

namespace orbidex {

namespace {

using namespace lzh;

// More codes a block make its code tables cost less, fewer let the tables
// follow the data.
constexpr int kBlockCodes = kMaxBlockCodes;

// Match search: chains looked along (a quarter of it once a good match is
// in hand), a match long enough to stop at, and one long enough not to
// look for a better one at the next byte. Planners compress best looking
// far and always one byte on.
constexpr int kChainLimit = 512;
constexpr int kGoodMatch = 256;
constexpr int kNiceMatch = kMaxMatch;
constexpr int kLazyMatch = kMaxMatch + 1;

// Chains join places that agree in four bytes: on three, the blank runs
// of a planner's pages fill the chains with places that lead nowhere.
constexpr int kHashBits = 15;
constexpr std::size_t kHashed = 4;

class BitWriter {
 public:
  explicit BitWriter(std::string& out) : out_(out) {}
  // count is at most 16.
  void Put(int count, std::uint32_t value) {
    acc_ = (acc_ << count) | (value & ((1u << count) - 1));
    bits_ += count;
    while (bits_ >= 8) {
      bits_ -= 8;
      out_.push_back(static_cast<char>(acc_ >> bits_));
    }
  }
  void Flush() {
    if (bits_ > 0) out_.push_back(static_cast<char>(acc_ << (8 - bits_)));
    bits_ = 0;
  }

 private:
  std::string& out_;
  std::uint64_t acc_ = 0;
  int bits_ = 0;
};

using Lengths = std::vector<std::uint8_t>;

// Huffman code lengths of at most kMaxCodeLength bits for the frequencies,
// forming a complete code. A lone used code gets length 0: a table of one
// code is sent as that code, and its uses take no bits.
Lengths CodeLengths(const std::vector<std::uint32_t>& freq) {
  Lengths len(freq.size(), 0);
  std::vector<int> used;
  for (std::size_t i = 0; i < freq.size(); ++i)
    if (freq[i] != 0) used.push_back(static_cast<int>(i));
  const std::size_t m = used.size();
  if (m < 2) return len;
  std::stable_sort(used.begin(), used.end(), [&](int a, int b) { return freq[a] < freq[b]; });

  // The tree by two queues: leaves in order of weight, and the joined
  // nodes, which come out in order of weight too.
  std::vector<std::uint64_t> weight(2 * m - 1);
  std::vector<std::size_t> parent(2 * m - 1, 0);
  for (std::size_t i = 0; i < m; ++i) weight[i] = freq[used[i]];
  std::size_t leaf = 0, joined = m;
  auto take = [&](std::size_t next) {
    if (leaf < m && (joined >= next || weight[leaf] <= weight[joined])) return leaf++;
    return joined++;
  };
  for (std::size_t next = m; next < 2 * m - 1; ++next) {
    const std::size_t a = take(next);
    const std::size_t b = take(next);
    weight[next] = weight[a] + weight[b];
    parent[a] = parent[b] = next;
  }
  std::vector<int> depth(2 * m - 1, 0);
  std::array<int, kMaxCodeLength + 1> count{};
  for (std::size_t k = 2 * m - 1; k-- > 0;) {
    if (k != 2 * m - 2) depth[k] = depth[parent[k]] + 1;
    if (k < m) ++count[static_cast<std::size_t>(std::min(depth[k], kMaxCodeLength))];
  }
  // Leaves cut to the longest length overfill the code; each round moves a
  // shorter leaf down beside one of them and so takes back one unit.
  std::uint64_t units = 0;
  for (int l = 1; l <= kMaxCodeLength; ++l)
    units += static_cast<std::uint64_t>(count[l]) << (kMaxCodeLength - l);
  while (units > (1u << kMaxCodeLength)) {
    int l = kMaxCodeLength - 1;
    while (count[l] == 0) --l;
    --count[l];
    count[l + 1] += 2;
    --count[kMaxCodeLength];
    --units;
  }
  // The most frequent codes get the shortest lengths.
  std::size_t i = m;
  for (int l = 1; l <= kMaxCodeLength; ++l)
    for (int k = 0; k < count[l]; ++k) len[used[--i]] = static_cast<std::uint8_t>(l);
  return len;
}

// Canonical codes: by length, and in order of the symbols within a length.
std::vector<std::uint16_t> CanonicalCodes(const Lengths& len) {
  std::array<std::uint32_t, kMaxCodeLength + 2> next{};
  std::array<int, kMaxCodeLength + 1> count{};
  for (auto l : len) ++count[l];
  count[0] = 0;
  for (int l = 1; l <= kMaxCodeLength; ++l) next[l + 1] = (next[l] + count[l]) << 1;
  std::vector<std::uint16_t> codes(len.size(), 0);
  for (std::size_t i = 0; i < len.size(); ++i)
    if (len[i] != 0) codes[i] = static_cast<std::uint16_t>(next[len[i]]++);
  return codes;
}

int UsedCount(const std::vector<std::uint32_t>& freq, int& lastUsed) {
  int used = 0;
  lastUsed = 0;
  for (std::size_t i = 0; i < freq.size(); ++i)
    if (freq[i] != 0) {
      ++used;
      lastUsed = static_cast<int>(i);
    }
  return used;
}

int TrimmedCount(const Lengths& len) {
  int n = static_cast<int>(len.size());
  while (n > 0 && len[static_cast<std::size_t>(n) - 1] == 0) --n;
  return n;
}

// The code-length table and the position table: a count of lengths, each
// in 3 bits or, from 7 on, as 7 in 3 bits and a 1 bit for each more, ended
// by a 0. A table of one code is a count of 0 and the code.
void WriteShortTable(BitWriter& w, const Lengths& len, const std::vector<std::uint32_t>& freq,
                     int countBits, int special) {
  int lastUsed = 0;
  if (UsedCount(freq, lastUsed) < 2) {
    w.Put(countBits, 0);
    w.Put(countBits, static_cast<std::uint32_t>(lastUsed));
    return;
  }
  const int n = TrimmedCount(len);
  w.Put(countBits, static_cast<std::uint32_t>(n));
  for (int i = 0; i < n;) {
    const int k = len[static_cast<std::size_t>(i++)];
    if (k <= 6)
      w.Put(3, static_cast<std::uint32_t>(k));
    else
      w.Put(k - 3, (1u << (k - 3)) - 2);
    if (i == special) {
      while (i < 6 && len[static_cast<std::size_t>(i)] == 0) ++i;
      w.Put(2, static_cast<std::uint32_t>(i - special));
    }
  }
}

// Walks the literal/length table's lengths as the code-length code sends
// them: a length l as l + 2, runs of unused codes as 0 (one), 1 and 4 bits
// (3 to 18), 2 and 9 bits (20 on); a run of 19 is one and 18.
template <typename Send>
void ForEachLengthCode(const Lengths& len, Send send) {
  const int n = TrimmedCount(len);
  for (int i = 0; i < n;) {
    const int k = len[static_cast<std::size_t>(i++)];
    if (k != 0) {
      send(k + 2, 0, 0);
      continue;
    }
    int run = 1;
    while (i < n && len[static_cast<std::size_t>(i)] == 0) {
      ++i;
      ++run;
    }
    if (run <= 2) {
      for (int r = 0; r < run; ++r) send(0, 0, 0);
    } else if (run <= 18) {
      send(1, 4, run - 3);
    } else if (run == 19) {
      send(0, 0, 0);
      send(1, 4, 15);
    } else {
      send(2, kCodeBits, run - 20);
    }
  }
}

int PositionCode(std::uint32_t p) { return p == 0 ? 0 : 32 - __builtin_clz(p); }

class Encoder {
 public:
  Encoder(LzhDictionary d, std::string& out)
      : w_(out), positionCodes_(PositionCodes(d)), positionBits_(PositionCodeBits(d)) {
    codes_.reserve(kBlockCodes);
    positions_.reserve(kBlockCodes);
  }

  void Literal(unsigned char c) {
    codes_.push_back(c);
    ++codeFreq_[c];
    if (codes_.size() == kBlockCodes) Block();
  }
  void Match(int length, std::uint32_t distance) {
    const auto code = static_cast<std::uint16_t>(256 + length - kMinMatch);
    const std::uint32_t p = distance - 1;
    codes_.push_back(code);
    positions_.push_back(p);
    ++codeFreq_[code];
    ++positionFreq_[static_cast<std::size_t>(PositionCode(p))];
    if (codes_.size() == kBlockCodes) Block();
  }
  void Finish(LzhEnd end) {
    if (!codes_.empty()) Block();
    if (end == LzhEnd::kEmptyBlock) {
      w_.Put(7, 0);
      w_.Put(16, 0);
    }
    w_.Flush();
  }

 private:
  void Block() {
    w_.Put(16, static_cast<std::uint32_t>(codes_.size()));
    const Lengths codeLen = CodeLengths(codeFreq_);
    int lastUsed = 0;
    if (UsedCount(codeFreq_, lastUsed) < 2) {
      w_.Put(kLengthCodeBits, 0);
      w_.Put(kLengthCodeBits, 0);
      w_.Put(kCodeBits, 0);
      w_.Put(kCodeBits, static_cast<std::uint32_t>(lastUsed));
    } else {
      std::vector<std::uint32_t> lengthFreq(kLengthCodes, 0);
      ForEachLengthCode(codeLen,
                        [&](int t, int, int) { ++lengthFreq[static_cast<std::size_t>(t)]; });
      const Lengths lengthLen = CodeLengths(lengthFreq);
      WriteShortTable(w_, lengthLen, lengthFreq, kLengthCodeBits, kLengthSpecial);
      const auto lengthCodes = CanonicalCodes(lengthLen);
      w_.Put(kCodeBits, static_cast<std::uint32_t>(TrimmedCount(codeLen)));
      ForEachLengthCode(codeLen, [&](int t, int bits, int value) {
        const auto ti = static_cast<std::size_t>(t);
        w_.Put(lengthLen[ti], lengthCodes[ti]);
        if (bits) w_.Put(bits, static_cast<std::uint32_t>(value));
      });
    }
    const Lengths positionLen = CodeLengths(positionFreq_);
    WriteShortTable(w_, positionLen, positionFreq_, positionBits_, -1);

    const auto codeCodes = CanonicalCodes(codeLen);
    const auto positionCodes = CanonicalCodes(positionLen);
    std::size_t next = 0;
    for (const std::uint16_t c : codes_) {
      w_.Put(codeLen[c], codeCodes[c]);
      if (c < 256) continue;
      const std::uint32_t p = positions_[next++];
      const auto pc = static_cast<std::size_t>(PositionCode(p));
      w_.Put(positionLen[pc], positionCodes[pc]);
      if (pc > 1) w_.Put(static_cast<int>(pc) - 1, p);
    }
    codes_.clear();
    positions_.clear();
    std::fill(codeFreq_.begin(), codeFreq_.end(), 0);
    std::fill(positionFreq_.begin(), positionFreq_.end(), 0);
  }

  BitWriter w_;
  int positionCodes_;
  int positionBits_;
  std::vector<std::uint16_t> codes_;
  std::vector<std::uint32_t> positions_;
  std::vector<std::uint32_t> codeFreq_ = std::vector<std::uint32_t>(kCodes, 0);
  std::vector<std::uint32_t> positionFreq_ =
      std::vector<std::uint32_t>(static_cast<std::size_t>(PositionCodes(LzhDictionary{16})), 0);
};

// Hash chains over the whole input. The chain array covers twice the
// dictionary, so a link is never overwritten before it falls out of reach.
class Matcher {
 public:
  Matcher(std::string_view data, LzhDictionary d)
      : data_(reinterpret_cast<const unsigned char*>(data.data())),
        size_(data.size()),
        reach_(std::size_t{1} << d.bits),
        mask_((std::size_t{2} << d.bits) - 1),
        head_(std::size_t{1} << kHashBits, -1),
        prev_(mask_ + 1, -1) {}

  void Insert(std::size_t pos) {
    if (pos + kHashed > size_) return;
    const std::size_t h = Hash(pos);
    prev_[pos & mask_] = head_[h];
    head_[h] = static_cast<std::int64_t>(pos);
  }

  // Inserts pos and returns the longest match there longer than atLeast
  // (0 when none), its distance in distance.
  int InsertAndFind(std::size_t pos, int atLeast, int chain, std::uint32_t& distance) {
    if (pos + kHashed > size_) return 0;
    const std::size_t h = Hash(pos);
    std::int64_t cand = head_[h];
    prev_[pos & mask_] = cand;
    head_[h] = static_cast<std::int64_t>(pos);

    const int limit = static_cast<int>(std::min<std::size_t>(kMaxMatch, size_ - pos));
    int best = std::max(atLeast, kMinMatch - 1);
    if (best >= limit) return 0;
    int found = 0;
    const unsigned char* here = data_ + pos;
    for (; cand >= 0 && chain-- > 0; cand = prev_[static_cast<std::size_t>(cand) & mask_]) {
      const std::size_t dist = pos - static_cast<std::size_t>(cand);
      if (dist > reach_) break;
      const unsigned char* there = data_ + cand;
      if (there[best] != here[best] || there[0] != here[0] || there[1] != here[1]) continue;
      const int length = CommonLength(here, there, limit);
      if (length > best) {
        best = found = length;
        distance = static_cast<std::uint32_t>(dist);
        if (length >= kNiceMatch || length >= limit) break;
      }
    }
    return found;
  }

 private:
  std::size_t Hash(std::size_t pos) const {
    std::uint32_t v;
    std::memcpy(&v, data_ + pos, sizeof v);
    return (v * 2654435761u) >> (32 - kHashBits);
  }

  static int CommonLength(const unsigned char* a, const unsigned char* b, int limit) {
    int n = 0;
    while (n + 8 <= limit) {
      std::uint64_t x, y;
      std::memcpy(&x, a + n, 8);
      std::memcpy(&y, b + n, 8);
      if (x != y) return n + (__builtin_ctzll(x ^ y) >> 3);
      n += 8;
    }
    while (n < limit && a[n] == b[n]) ++n;
    return n;
  }

  const unsigned char* data_;
  std::size_t size_;
  std::size_t reach_;
  std::size_t mask_;
  std::vector<std::int64_t> head_;
  std::vector<std::int64_t> prev_;
};

}  // namespace

std::optional<LzhDictionary> LzhDictionaryOf(std::string_view method) {
  if (method == "-lh5-") return kLh5;
  if (method == "-lh6-") return kLh6;
  if (method == "-lh7-") return kLh7;
  return std::nullopt;
}

std::string LzhCompress(std::string_view data, LzhDictionary dictionary, LzhEnd end) {
  std::string out;
  if (data.empty()) return out;
  out.reserve(data.size() / 4 + 64);
  Encoder enc(dictionary, out);
  Matcher matcher(data, dictionary);
  const std::size_t n = data.size();

  // A match found at a byte is held back one byte in case the next starts
  // a longer one.
  std::size_t pos = 0;
  int heldLength = 0;
  std::uint32_t heldDistance = 0;
  bool held = false;  // a byte before pos waits: a literal unless a match starts there
  while (pos < n) {
    std::uint32_t distance = 0;
    int length = 0;
    if (heldLength < kLazyMatch) {
      const int chain = heldLength >= kGoodMatch ? kChainLimit / 4 : kChainLimit;
      length = matcher.InsertAndFind(pos, heldLength, chain, distance);
    } else {
      matcher.Insert(pos);
    }
    if (heldLength >= kMinMatch && length <= heldLength) {
      enc.Match(heldLength, heldDistance);
      const std::size_t endOfMatch = pos - 1 + static_cast<std::size_t>(heldLength);
      for (std::size_t q = pos + 1; q < endOfMatch; ++q) matcher.Insert(q);
      pos = endOfMatch;
      held = false;
      heldLength = 0;
      continue;
    }
    if (held) enc.Literal(static_cast<unsigned char>(data[pos - 1]));
    held = true;
    heldLength = length;
    heldDistance = distance;
    ++pos;
  }
  if (held) enc.Literal(static_cast<unsigned char>(data[n - 1]));
  enc.Finish(end);
  return out;
}

}  // namespace orbidex
