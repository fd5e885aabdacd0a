/*
 * Damages a copy of an input by a few randomly drawn edits, each working in place on what the one
 * before it left. Byte edits change the string directly; line and field edits split it, change the
 * pieces and join them again. Line ends stay with their lines and commas go back between fields,
 * so what an edit leaves alone comes back byte for byte. Every choice is drawn from the caller's
 * generator, so in one build the same generator state and arguments give the same result.
 */
#include "text_mutations.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace orbidex::fuzz {

namespace {

// Numbers that sit on the edge of what a field may hold, or beyond it.
constexpr std::array<std::string_view, 22> kEdgeNumbers = {
    "",           "-",           "+",      ".",
    "-0",         "0",           "00",     "1e9",
    "nan",        "inf",         "99",     "2147483647",
    "2147483648", "-2147483649", "0x1F",   "9999999999999999999999",
    "24:00",      "23:59",       "-00:00", "+99:99",
    "1969",       "2399"};

// Uniform over 0 to bound - 1. A bound of 0 gives 0, since bound - 1 would wrap to the largest
// size; a caller that indexes with the result must still rule out an empty container.
std::size_t Below(std::mt19937_64& rng, std::size_t bound) {
  return bound == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, bound - 1)(rng);
}

// The input's lines, each with its line end.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

// A line's text and its line end, apart.
std::pair<std::string, std::string> SplitEnd(const std::string& line) {
  // Takes off the whole run of CR and LF, so "a,b\r\n" parts into "a,b" and "\r\n" and an edit of
  // the last field cannot carry the line end away.
  std::size_t body = line.size();
  while (body > 0 && (line[body - 1] == '\n' || line[body - 1] == '\r')) --body;
  return {line.substr(0, body), line.substr(body)};
}

// One field more than there are commas: "a,,b" gives "a", "" and "b". Empty text gives one empty
// field, so the result is never empty and the field edits may index it unchecked.
std::vector<std::string> Fields(const std::string& text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    fields.push_back(text.substr(start, comma == std::string::npos ? comma : comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

std::string JoinedFields(const std::vector<std::string>& fields) {
  std::string text;
  for (std::size_t i = 0; i < fields.size(); ++i) text += (i ? "," : "") + fields[i];
  return text;
}

char AnyByte(std::string_view telling, std::mt19937_64& rng) {
  if (!telling.empty() && rng() % 2 == 0) return telling[Below(rng, telling.size())];
  return static_cast<char>(rng() & 0xFF);
}

struct Context {
  const std::vector<std::string>& donors;
  std::string_view telling;
  std::mt19937_64& rng;
};

using Mutation = void (*)(std::string&, Context&);

void FlipByte(std::string& s, Context& c) {
  if (s.empty()) return;
  // The mask is 1 to 255, never 0, so the byte is sure to change.
  s[Below(c.rng, s.size())] ^= static_cast<char>(1 + c.rng() % 255);
}

void InsertByte(std::string& s, Context& c) {
  s.insert(Below(c.rng, s.size() + 1), 1, AnyByte(c.telling, c.rng));
}

void EraseBytes(std::string& s, Context& c) {
  if (s.empty()) return;
  const std::size_t at = Below(c.rng, s.size());
  s.erase(at, 1 + Below(c.rng, 16));
}

void CutFile(std::string& s, Context& c) { s.resize(Below(c.rng, s.size() + 1)); }

// The whole input 2, 4, ... 32 times over: a file of more lines than a
// reader holds.
void RepeatFile(std::string& s, Context& c) {
  constexpr std::size_t kLargest = 256 * 1024;
  // k counts doublings, and one that would pass 256 KiB is not made: 100 KiB grows to 200 KiB and
  // stops there, whatever k is.
  for (std::size_t k = 1 + Below(c.rng, 5); k > 0 && s.size() * 2 <= kLargest; --k) s += s;
}

// Applies `change` to the lines of the input.
template <typename Change>
void OnLines(std::string& s, Change change) {
  std::vector<std::string> lines = Lines(s);
  // Returning here lets each `change` draw a line without checking for an empty list.
  if (lines.empty()) return;
  change(lines);
  s = Joined(lines);
}

void DropLine(std::string& s, Context& c) {
  OnLines(s, [&](std::vector<std::string>& lines) {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(Below(c.rng, lines.size())));
  });
}

void DoubleLine(std::string& s, Context& c) {
  OnLines(s, [&](std::vector<std::string>& lines) {
    const std::size_t at = Below(c.rng, lines.size());
    const std::string copy = lines[at];
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), 1 + Below(c.rng, 3), copy);
  });
}

void SwapLines(std::string& s, Context& c) {
  OnLines(s, [&](std::vector<std::string>& lines) {
    std::swap(lines[Below(c.rng, lines.size())], lines[Below(c.rng, lines.size())]);
  });
}

// Does without OnLines because an empty input may take a line too: lines.size() + 1 is then 1, and
// the donor's line becomes the whole text.
void SpliceLine(std::string& s, Context& c) {
  if (c.donors.empty()) return;
  const std::vector<std::string> donor = Lines(c.donors[Below(c.rng, c.donors.size())]);
  if (donor.empty()) return;
  const std::string line = donor[Below(c.rng, donor.size())];
  std::vector<std::string> lines = Lines(s);
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(Below(c.rng, lines.size() + 1)), line);
  s = Joined(lines);
}

// Applies `change` to the fields of one line.
template <typename Change>
void OnFields(std::string& s, Context& c, Change change) {
  OnLines(s, [&](std::vector<std::string>& lines) {
    std::string& line = lines[Below(c.rng, lines.size())];
    auto [body, end] = SplitEnd(line);
    std::vector<std::string> fields = Fields(body);
    change(fields);
    line = JoinedFields(fields) + end;
  });
}

// The line cut after one of its fields: "E,2027-07-01" of an event line.
void CutFields(std::string& s, Context& c) {
  OnFields(s, c, [&](std::vector<std::string>& f) { f.resize(1 + Below(c.rng, f.size())); });
}

void DropField(std::string& s, Context& c) {
  OnFields(s, c, [&](std::vector<std::string>& f) {
    if (f.size() > 1) f.erase(f.begin() + static_cast<std::ptrdiff_t>(Below(c.rng, f.size())));
  });
}

void DoubleField(std::string& s, Context& c) {
  OnFields(s, c, [&](std::vector<std::string>& f) {
    const std::size_t at = Below(c.rng, f.size());
    const std::string copy = f[at];
    f.insert(f.begin() + static_cast<std::ptrdiff_t>(at), copy);
  });
}

// A run of digits (with its sign and point) replaced by an edge number, or
// moved by one.
void EditNumber(std::string& s, Context& c) {
  // Neither ':' nor '+' counts, so "23:59" holds two runs, while "2027-07-01" is one and may be
  // replaced whole.
  const auto numeric = [](char ch) { return (ch >= '0' && ch <= '9') || ch == '.' || ch == '-'; };
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t j = i;
    while (j < s.size() && numeric(s[j])) ++j;
    if (j > i) runs.emplace_back(i, j - i);
    // Past the run, or one byte on where none began; without the i + 1 the scan would stand still.
    i = std::max(j, i + 1);
  }
  if (runs.empty()) return;
  const auto [start, length] = runs[Below(c.rng, runs.size())];
  if (c.rng() % 2 == 0) {
    s.replace(start, length, kEdgeNumbers[Below(c.rng, kEdgeNumbers.size())]);
    return;
  }
  // The last digit one up or down, carrying nothing: 09 -> 08 or 00.
  for (std::size_t i = start + length; i > start; --i)
    if (s[i - 1] >= '0' && s[i - 1] <= '9') {
      char& digit = s[i - 1];
      // The digit wraps within 0 to 9, so the run keeps its length: 2399 becomes 2390 or 2398.
      digit = c.rng() % 2 ? (digit == '9' ? '0' : digit + 1) : (digit == '0' ? '9' : digit - 1);
      return;
    }
}

// EditNumber stands twice and so is drawn 2 times in 14. The size must match the list: a shorter
// list would leave null pointers for Mutate to call.
constexpr std::array<Mutation, 14> kMutations = {
    FlipByte,  InsertByte, EraseBytes, CutFile,   RepeatFile,  DropLine,   DoubleLine,
    SwapLines, SpliceLine, CutFields,  DropField, DoubleField, EditNumber, EditNumber};

}  // namespace

std::string Mutate(const std::string& input, const std::vector<std::string>& donors,
                   std::string_view telling, std::mt19937_64& rng) {
  Context context{donors, telling, rng};
  std::string out = input;
  // An edit may change nothing (no number to edit, a line swapped with itself), so the result can
  // equal the input.
  for (std::size_t k = 1 + Below(rng, 5); k > 0; --k)
    kMutations[Below(rng, kMutations.size())](out, context);
  return out;
}

}  // namespace orbidex::fuzz
