/*
 * Packs bytes greedily: the encoder finds the longest known string, Coder chooses the width for
 * its code, and BitWriter packs the bits into bytes. The encoder's table and Coder's count of the
 * reader's strings must restart together, so a clear code goes out whenever the table is emptied.
 */
#include "zoo_lzw_encoder.h"

#include <map>
#include <utility>

namespace orbidex::test {

namespace {

constexpr unsigned kClear = 256, kEnd = 257, kFirstFree = 258, kMaxCodes = 8192;

class BitWriter {
 public:
  void Put(unsigned code, unsigned bits) {
    // At most 7 bits are left over between calls, so a 13-bit code fits easily.
    held_ |= static_cast<unsigned long long>(code) << count_;
    count_ += bits;
    while (count_ >= 8) {
      out_.push_back(static_cast<char>(held_ & 0xFF));
      held_ >>= 8;
      count_ -= 8;
    }
  }
  std::string Finish() {
    if (count_ > 0) out_.push_back(static_cast<char>(held_ & 0xFF));
    return out_;
  }

 private:
  std::string out_;
  unsigned long long held_ = 0;
  unsigned count_ = 0;
};

// The width each code is written in is the one the reader expects: it
// knows one string less than the writer, as it learns each string only
// from the code that follows.
class Coder {
 public:
  void Emit(unsigned code) {
    out.Put(code, bits_);
    if (code == kClear) {
      readerFree_ = kFirstFree;
      bits_ = 9;
      readerStarted_ = false;
      return;
    }
    // The first code after a clear teaches the reader nothing. The 255th brings readerFree_ to
    // 512, so the 256th is the first written in 10 bits.
    if (readerStarted_ && readerFree_ < kMaxCodes) {
      ++readerFree_;
      if (readerFree_ >= (1u << bits_) && bits_ < 13) ++bits_;
    }
    readerStarted_ = true;
  }
  BitWriter out;

 private:
  unsigned readerFree_ = kFirstFree;
  unsigned bits_ = 9;
  bool readerStarted_ = false;
};

}  // namespace

std::string ZooLzwEncode(std::string_view data, const ZooLzwOptions& options) {
  Coder coder;
  std::map<std::pair<unsigned, unsigned char>, unsigned> table;
  unsigned freeCode = kFirstFree;
  std::size_t codesOfTable = 0;
  coder.Emit(kClear);
  std::size_t i = 0;
  while (i < data.size()) {
    unsigned w = static_cast<unsigned char>(data[i++]);
    while (i < data.size()) {
      const auto found = table.find({w, static_cast<unsigned char>(data[i])});
      if (found == table.end()) break;
      w = found->second;
      ++i;
    }
    coder.Emit(w);
    ++codesOfTable;
    // The next byte is not consumed here; it starts the following string. For "aaa" the codes are
    // 256, 97, 258, 257.
    if (i < data.size() && freeCode < kMaxCodes)
      table[{w, static_cast<unsigned char>(data[i])}] = freeCode++;
    const bool full = freeCode >= kMaxCodes;
    // No clear is written once the data has run out.
    if (i < data.size() &&
        (full || (options.clearEvery != 0 && codesOfTable >= options.clearEvery))) {
      coder.Emit(kClear);
      table.clear();
      freeCode = kFirstFree;
      codesOfTable = 0;
    }
  }
  if (!options.withoutEnd) coder.Emit(kEnd);
  return coder.out.Finish();
}

}  // namespace orbidex::test
