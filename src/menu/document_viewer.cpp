#include "menu/document_viewer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/cp437.h"
#include "platform/keys.h"
#include "ui/colours.h"
#include "ui/sounds.h"
#include "ui/texts.h"
#include "ui/trouble_box.h"

namespace orbidex {

using namespace orbidex::literals;

namespace {

constexpr std::size_t kBlockSize = 8192;
// The index scan takes 32 blocks per read: the scan carries line ends across
// block edges, so the index is the same, and a large document is indexed in a
// fraction of the reads while memory stays bounded by this buffer.
constexpr std::size_t kBlocksPerRead = 32;
constexpr std::int64_t kPageLines = 21;
constexpr int kFirstPageRow = 3;
constexpr int kLastPageRow = 23;
constexpr std::size_t kLineWidth = 78;
// A page of very long lines is read line by line, only the part that shows,
// so memory never grows with the length of a line.
constexpr std::int64_t kMaxPageRead = 64 * 1024;
// Of a long title only what fits on rows 1 and 2 is kept; row 2 is covered by
// the band anyway, so the screen looks the same as with the whole title.
constexpr std::size_t kTitleKeep = 2 * 80 - 15;

constexpr std::string_view kHelpLeft = "  Scroll with arrow keys (";
constexpr std::string_view kHelpRight = "), PgUp, PgDn, HOME and END               ESC: exit  ";
static_assert(kHelpLeft.size() + GlyphUpDown.size() + kHelpRight.size() == 80);

constexpr std::string_view kUpperHalf = "▀"_cp;
constexpr std::string_view kLowerHalf = "▄"_cp;

std::string Band(std::string_view glyph) {
  std::string band;
  for (int i = 0; i < kColumns; ++i) band += glyph;
  return band;
}

class Viewer {
 public:
  Viewer(Shell& shell, std::string_view fileName) : shell_(shell), fileName_(fileName) {}

  // False when the file cannot be opened.
  bool Open();
  void DrawFrame();
  void ShowPage();
  // Acts on one key; false for ESC.
  bool HandleKey(const std::string& key);
  void Close() { file_.Close(); }

 private:
  std::int64_t LineStarts() const { return static_cast<std::int64_t>(starts_.size()); }
  // entry k of the index, k counted from 1
  std::int64_t Entry(std::int64_t k) const { return starts_[static_cast<std::size_t>(k - 1)]; }
  std::int64_t LastTopLine() const { return std::max<std::int64_t>(1, LineStarts() - 21); }
  void Show(std::int64_t topLine) {
    topLine_ = topLine;
    ShowPage();
  }

  Shell& shell_;
  std::string fileName_;
  RawFile file_;
  std::int64_t length_ = 0;
  std::vector<std::int64_t> starts_;
  std::string title_;
  std::string buffer_;
  std::int64_t topLine_ = 1;
  int positionRow_ = kFirstPageRow;
};

bool Viewer::Open() {
  shell_.state.LastErrorCode = 0;
  if (!shell_.Check(file_.Open(shell_.os.files, fileName_))) return false;
  shell_.Check(file_.Length(length_));
  // A failing read leaves what was indexed before it on show.
  shell_.Check(BuildLineIndex(file_, length_, starts_));
  const std::int64_t titleLength = Entry(1) - 3;
  const auto keep = static_cast<std::size_t>(std::min<std::int64_t>(titleLength, kTitleKeep));
  if (keep > 0) shell_.Check(file_.ReadAt(0, keep, title_));
  return true;
}

void Viewer::DrawFrame() {
  Console& screen = shell_.screen();
  SelectColours(shell_, ColourRole::kNormal);
  screen.ClearScreen();
  screen.ShowCursor(false);
  screen.WriteAt(25, 1,
                 std::string(kHelpLeft) + std::string(GlyphUpDown) + std::string(kHelpRight));
  screen.WriteAt(1, 1, CenterText(title_, 65) + std::string(15, ' '));
  // The names are short; cut so that a long one can never wrap.
  screen.WriteAt(1, 68, std::string_view(fileName_).substr(0, 13));
  SelectColours(shell_, ColourRole::kPage);
  screen.WriteAt(2, 1, Band(kUpperHalf));
  screen.WriteAt(24, 1, Band(kLowerHalf));
  screen.SetScrollArea(kFirstPageRow, kLastPageRow);
  screen.ClearScrollArea();
  for (int row = kFirstPageRow; row <= kLastPageRow; ++row) {
    screen.WriteAt(row, 1, " ");
    screen.WriteAt(row, 80, " ");
  }
}

void Viewer::ShowPage() {
  Console& screen = shell_.screen();
  const std::int64_t lines = LineStarts() - 1;
  const std::int64_t last = std::min(topLine_ + kPageLines - 1, lines);
  std::array<std::string, kPageLines> texts;
  if (topLine_ <= last) {
    const std::int64_t begin = Entry(topLine_) - 1;  // offsets count from 0
    const std::int64_t end = std::min(Entry(last + 1) - 1, length_);
    if (end - begin <= kMaxPageRead) {
      shell_.Check(file_.ReadAt(begin, static_cast<std::size_t>(end - begin), buffer_));
      for (std::int64_t k = topLine_; k <= last; ++k) {
        const auto offset = static_cast<std::size_t>(Entry(k) - 1 - begin);
        const auto size = static_cast<std::size_t>(Entry(k + 1) - Entry(k) - 2);
        if (offset < buffer_.size())
          texts[static_cast<std::size_t>(k - topLine_)] =
              buffer_.substr(offset, std::min(size, kLineWidth));
      }
    } else {
      for (std::int64_t k = topLine_; k <= last; ++k) {
        const auto size = static_cast<std::size_t>(Entry(k + 1) - Entry(k) - 2);
        shell_.Check(file_.ReadAt(Entry(k) - 1, std::min(size, kLineWidth),
                                  texts[static_cast<std::size_t>(k - topLine_)]));
      }
    }
  }

  SelectColours(shell_, ColourRole::kPageEmphasis);
  screen.WriteAt(positionRow_, 80, " ");
  const std::int64_t divisor = LineStarts() - 4;
  if (divisor <= 0) {
    positionRow_ = kFirstPageRow;  // a document of at most three lines
  } else {
    // topLine / divisor * 21 + 3, rounded with a half to the even row. Done
    // in whole numbers: in binary floating point 23/42 * 21 comes out a hair
    // above 11.5, which would round a true half up instead of to even.
    const std::int64_t scaled = topLine_ * 21 + 3 * divisor;
    std::int64_t row = scaled / divisor;
    const std::int64_t twiceRest = 2 * (scaled % divisor);
    if (twiceRest > divisor || (twiceRest == divisor && row % 2 != 0)) ++row;
    positionRow_ = row > kLastPageRow ? kLastPageRow : static_cast<int>(row);
  }
  std::string_view mark = GlyphUpDown;
  if (topLine_ == 1)
    mark = GlyphDown;
  else if (topLine_ == LineStarts() - 21)
    mark = GlyphUp;
  screen.WriteAt(positionRow_, 80, mark);

  SelectColours(shell_, ColourRole::kPage);
  screen.Locate(kFirstPageRow, 2);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    screen.Write(FitText(texts[i], kLineWidth));
    if (i + 1 < texts.size()) screen.Locate(kFirstPageRow + static_cast<int>(i) + 1, 2);
  }
}

bool Viewer::HandleKey(const std::string& key) {
  const std::int64_t l = LineStarts();
  const std::int64_t top = topLine_;
  if (key == KeyEsc) {
    AttentionBeep(shell_);
    return false;
  }
  if (key == KeyUp) {
    if (top > 2) {
      ClickSound(shell_);
      Show(top - 1);
    } else if (top == 2) {
      AttentionBeep(shell_);
      Show(1);
    } else {
      AlarmSound(shell_);
    }
  } else if (key == KeyDown) {
    if (top < l - 22) {
      ClickSound(shell_);
      Show(top + 1);
    } else if (top == l - 22) {
      AttentionBeep(shell_);
      Show(l - 21);
    } else {
      AlarmSound(shell_);
    }
  } else if (key == KeyPgUp) {
    if (top > 21) {
      ClickSound(shell_);
      Show(top - 20);
    } else if (top > 1) {
      AttentionBeep(shell_);
      Show(1);
    } else {
      AlarmSound(shell_);
    }
  } else if (key == KeyPgDn) {
    if (top < l - 41) {
      ClickSound(shell_);
      Show(top + 20);
    } else if (top >= l - 41 && top < l - 21) {
      AttentionBeep(shell_);
      Show(l - 21);
    } else {
      AlarmSound(shell_);
    }
  } else if (key == KeyHome) {
    AttentionBeep(shell_);
    Show(1);
  } else if (key == KeyEnd) {
    AttentionBeep(shell_);
    Show(LastTopLine());  // a short document stays on its only page
  } else {
    AlarmSound(shell_);
  }
  return true;
}

// Calls found(k) for the index k of every CR in [from, size), in order,
// and returns where it stopped: the plain scan finishes what the wide ones
// leave. The index is the bulk of opening a large document, so whole 64-byte
// stretches are tested at once where the processor allows.
template <typename Found>
std::size_t ForEachCrPlain(const char* data, std::size_t from, std::size_t size, Found&& found) {
  std::size_t i = from;
  while (i < size) {
    const void* hit = std::memchr(data + i, '\r', size - i);
    if (hit == nullptr) break;
    const auto k = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
    found(k);
    i = k + 1;
  }
  return size;
}

template <typename Found>
void CallForBits(std::uint64_t mask, std::size_t at, Found& found) {
  while (mask != 0) {
    found(at + static_cast<std::size_t>(__builtin_ctzll(mask)));
    mask &= mask - 1;
  }
}

#if defined(__x86_64__)
template <typename Found>
std::size_t ForEachCrSse2(const char* data, std::size_t size, Found& found) {
  const __m128i cr = _mm_set1_epi8('\r');
  auto mask16 = [&cr](const char* p) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return static_cast<std::uint64_t>(
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr))));
  };
  std::size_t i = 0;
  for (; i + 64 <= size; i += 64)
    CallForBits(mask16(data + i) | mask16(data + i + 16) << 16 | mask16(data + i + 32) << 32 |
                    mask16(data + i + 48) << 48,
                i, found);
  return i;
}

template <typename Found>
__attribute__((target("avx2"))) std::size_t ForEachCrAvx2(const char* data, std::size_t size,
                                                          Found& found) {
  const __m256i cr = _mm256_set1_epi8('\r');
  std::size_t i = 0;
  for (; i + 64 <= size; i += 64) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i + 32));
    const auto lowBits = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, cr)));
    const auto highBits =
        static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, cr)));
    CallForBits(static_cast<std::uint64_t>(highBits) << 32 | lowBits, i, found);
  }
  return i;
}

const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

template <typename Found>
void ForEachCr(const char* data, std::size_t size, Found&& found) {
  std::size_t done = 0;
#if defined(__x86_64__)
  done = kHasAvx2 ? ForEachCrAvx2(data, size, found) : ForEachCrSse2(data, size, found);
#endif
  ForEachCrPlain(data, done, size, found);
}

// Appends line starts. The vector grows towards the number of lines the part
// read so far projects for the whole file rather than by doubling, which on
// large documents spares most of the copying and fresh memory; a step is at
// most 8 times the size, so memory stays proportional to the lines.
class StartCollector {
 public:
  StartCollector(std::vector<std::int64_t>& starts, std::int64_t length)
      : starts_(starts), length_(length) {}
  void Add(std::int64_t start) {
    if (starts_.size() == starts_.capacity()) Grow(start);
    starts_.push_back(start);
  }

 private:
  void Grow(std::int64_t reached) {
    const auto size = static_cast<double>(starts_.size());
    const double projected = size * static_cast<double>(length_) /
                             static_cast<double>(std::max<std::int64_t>(reached, 1)) * 1.05;
    const double wanted = std::clamp(projected, size * 1.25, size * 8.0) + 64.0;
    starts_.reserve(static_cast<std::size_t>(wanted));
  }
  std::vector<std::int64_t>& starts_;
  std::int64_t length_;
};

}  // namespace

int BuildLineIndex(const RawFile& file, std::int64_t length, std::vector<std::int64_t>& starts) {
  starts.clear();
  StartCollector collector(starts, length);
  constexpr std::size_t kReadSize = kBlockSize * kBlocksPerRead;
  constexpr std::int64_t kViewSize = 1 << 20;
  // Read straight into one buffer: nothing to clear or copy per read.
  const auto buffer = std::make_unique_for_overwrite<char[]>(kReadSize);
  std::int64_t offset = 0;  // of the block, counted from 0
  bool crAtBlockEnd = false;
  int error = 0;
  // Blocks follow each other without overlap, so a line longer than a block,
  // or a block without any CR, simply carries on into the next one. A line
  // ends at a CR directly followed by LF; any other CR is a character.
  while (offset < length) {
    // A window of the file seen in place where it can be; read otherwise.
    std::size_t size = static_cast<std::size_t>(std::min<std::int64_t>(kViewSize, length - offset));
    const char* data = file.View(offset, size, error);
    if (error != 0) break;
    const char* view = data;
    if (data == nullptr) {
      const auto want =
          static_cast<std::size_t>(std::min<std::int64_t>(kReadSize, length - offset));
      error = file.ReadInto(offset, buffer.get(), want, size);
      if (error != 0) break;
      data = buffer.get();
    }
    if (size == 0) {  // the file got shorter since its length was taken
      length = offset;
      break;
    }
    if (crAtBlockEnd) {
      crAtBlockEnd = false;
      if (data[0] == '\n') collector.Add(offset + 2);
    }
    ForEachCr(data, size, [&](std::size_t k) {
      if (k + 1 == size)
        crAtBlockEnd = true;
      else if (data[k + 1] == '\n')
        collector.Add(offset + static_cast<std::int64_t>(k) + 3);
    });
    RawFile::Unview(view, size, offset);
    offset += static_cast<std::int64_t>(size);
  }
  if (error == 0) {
    if (crAtBlockEnd) collector.Add(length + 2);  // a CR as the last byte ends its line
    // A last line without CR LF still counts, as if one followed.
    if (starts.empty() || starts.back() <= length) collector.Add(length + 3);
  } else if (starts.empty()) {
    collector.Add(length + 3);  // not even the title was found: no text lines
  }
  return error;
}

void ViewDocument(Shell& shell, std::string_view fileName) {
  shell.state.MenuOnScreen = -1;
  ShowBusyBanner(shell);
  Viewer viewer(shell, fileName);
  if (!viewer.Open()) {
    TroubleBox(shell, "display " + std::string(fileName));
    SelectColours(shell, ColourRole::kAttention);
    shell.screen().ClearScreen();
    return;
  }
  viewer.DrawFrame();
  viewer.ShowPage();
  for (;;) {
    const bool stay = viewer.HandleKey(shell.keys().WaitKey());
    // Held keys must not run on after release; ESC included, so that a held
    // ESC does not go on to leave the menus.
    shell.keys().DiscardWaiting();
    if (!stay) break;
  }
  shell.screen().ResetScrollArea();
  viewer.Close();
}

}  // namespace orbidex
