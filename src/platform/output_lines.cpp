/*
 * Cuts a raw byte stream into lines and prepares host text for the console. A LineSplitter keeps
 * its unfinished line between Feed calls, so Finish must follow the last one.
 */
#include "platform/output_lines.h"

#include "platform/cp437.h"

namespace orbidex {

namespace {

constexpr std::size_t kMaxLine = 4096;

}  // namespace

void LineSplitter::Feed(std::string_view bytes, const OutputLines& out) {
  for (char c : bytes) {
    // The decision waits for the byte after the CR, even in a later Feed: "AB\rC\n" gives "C",
    // "AB\r\n" gives "AB".
    if (carriageReturn_) {
      carriageReturn_ = false;
      if (c != '\n') pending_.clear();
    }
    if (c == '\r') {
      carriageReturn_ = true;
    } else if (c == '\n') {
      out(pending_);
      pending_.clear();
    } else {
      pending_.push_back(c);
      // Output without line ends is shown in pieces rather than hoarded.
      if (pending_.size() >= kMaxLine) {
        out(pending_);
        pending_.clear();
      }
    }
  }
}

void LineSplitter::Finish(const OutputLines& out) {
  if (!pending_.empty()) out(pending_);
  pending_.clear();
  carriageReturn_ = false;
}

std::string ConsoleLine(std::string_view hostLine) {
  const std::string cp437 = Utf8ToCp437(hostLine);
  std::string line;
  for (char c : cp437) {
    // Counted after the conversion, one byte to a column: "ab" and a tab gets 6 spaces.
    if (c == '\t')
      line.append(8 - line.size() % 8, ' ');
    else
      line.push_back(c);
  }
  return line;
}

}  // namespace orbidex
