#include "astro/tzif_file.h"

#include <cstring>

namespace orbidex::astro {

namespace {

constexpr std::size_t kHeaderSize = 44;
// No offset of any zone has reached a day; anything more is damage.
constexpr std::int32_t kOffsetLimit = 26 * 3600;

struct Counts {
  std::uint32_t isUt = 0, isStd = 0, leap = 0, time = 0, type = 0, chars = 0;
};

// Reads big-endian numbers from a byte range that is known to hold them.
class Bytes {
 public:
  explicit Bytes(std::string_view data) : data_(data) {}
  std::size_t left() const { return data_.size() - at_; }
  std::string_view Take(std::size_t n) {
    const std::string_view part = data_.substr(at_, n);
    at_ += n;
    return part;
  }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Unsigned(4)); }
  std::int64_t I64() { return static_cast<std::int64_t>(Unsigned(8)); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::uint8_t U8() { return static_cast<std::uint8_t>(data_[at_++]); }

 private:
  std::uint64_t Unsigned(int n) {
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(data_[at_++]);
    return v;
  }
  std::string_view data_;
  std::size_t at_ = 0;
};

bool Header(Bytes& in, char& version, Counts& c) {
  if (in.left() < kHeaderSize) return false;
  const std::string_view head = in.Take(kHeaderSize);
  if (head.substr(0, 4) != "TZif") return false;
  version = head[4];
  Bytes fields(head.substr(20));
  c.isUt = fields.U32();
  c.isStd = fields.U32();
  c.leap = fields.U32();
  c.time = fields.U32();
  c.type = fields.U32();
  c.chars = fields.U32();
  return true;
}

std::uint64_t BlockSize(const Counts& c, std::uint64_t timeSize) {
  return c.time * timeSize + c.time + c.type * 6ull + c.chars + c.leap * (timeSize + 4) + c.isStd +
         c.isUt;
}

}  // namespace

bool ReadTzifFile(std::string_view bytes, TzifContents& contents, std::string& error) {
  error = "not a time zone file";
  Bytes in(bytes);
  char version = 0;
  Counts c;
  if (!Header(in, version, c)) return false;
  std::uint64_t timeSize = 4;
  if (version != '\0') {
    // Version 2 and later repeat the data with 64-bit times: skip the first.
    if (BlockSize(c, 4) > in.left()) return false;
    in.Take(static_cast<std::size_t>(BlockSize(c, 4)));
    if (!Header(in, version, c)) return false;
    timeSize = 8;
  }
  if (BlockSize(c, timeSize) > in.left()) return false;
  if (c.type == 0 || c.type > 256 || c.chars == 0 || (c.isStd != 0 && c.isStd != c.type) ||
      (c.isUt != 0 && c.isUt != c.type)) {
    error = "damaged time zone file";
    return false;
  }

  TzifContents z;
  z.times.reserve(c.time);
  for (std::uint32_t i = 0; i < c.time; ++i) {
    const std::int64_t t = timeSize == 8 ? in.I64() : in.I32();
    if (!z.times.empty() && t <= z.times.back()) {
      error = "damaged time zone file (transitions out of order)";
      return false;
    }
    z.times.push_back(t);
  }
  for (std::uint32_t i = 0; i < c.time; ++i) {
    const std::uint8_t type = in.U8();
    if (type >= c.type) {
      error = "damaged time zone file (a transition to no type)";
      return false;
    }
    z.typeOf.push_back(type);
  }
  struct RawType {
    std::int32_t offset;
    bool dst;
    std::uint8_t abbreviationAt;
  };
  std::vector<RawType> raw;
  for (std::uint32_t i = 0; i < c.type; ++i) {
    RawType t{in.I32(), in.U8() != 0, in.U8()};
    if (t.offset <= -kOffsetLimit || t.offset >= kOffsetLimit || t.abbreviationAt >= c.chars) {
      error = "damaged time zone file (a local time type out of range)";
      return false;
    }
    raw.push_back(t);
  }
  const std::string_view chars = in.Take(c.chars);
  for (const RawType& t : raw) {
    std::string_view text = chars.substr(t.abbreviationAt);
    text = text.substr(0, text.find('\0'));
    // Abbreviations are letters, digits and signs ("BST", "-0430"); other
    // bytes would only be damage, and they go into text files as fields.
    std::string abbreviation;
    for (const char ch : text.substr(0, 8))
      if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
          ch == '+' || ch == '-')
        abbreviation += ch;
    z.types.push_back({t.offset, t.dst, abbreviation});
  }
  in.Take(static_cast<std::size_t>(c.leap * (timeSize + 4) + c.isStd + c.isUt));

  if (timeSize == 8 && in.left() > 0) {
    // The footer: a TZ rule between two newlines for the times after the
    // last transition. One this reader cannot follow is left out; the last
    // listed state then goes on.
    std::string_view footer = in.Take(in.left());
    if (footer.front() == '\n') {
      footer.remove_prefix(1);
      const std::size_t end = footer.find('\n');
      if (end != std::string_view::npos) {
        ZoneRule rule;
        if (end > 0 && ZoneRule::Parse(footer.substr(0, end), rule)) z.rule = std::move(rule);
      }
    }
  }
  contents = std::move(z);
  error.clear();
  return true;
}

}  // namespace orbidex::astro
