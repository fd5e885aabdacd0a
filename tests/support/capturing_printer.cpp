/*
 * Moves bytes from unsent_ to bytes as far as the planned failures allow. Write queues its chunk
 * behind any rest and picks the outcome, Resend retries the rest alone, and both leave the moving
 * to Send. EndAction drops what is left and marks where Streams cuts.
 */
#include "capturing_printer.h"

#include <algorithm>
#include <utility>

namespace orbidex::test {

int CapturingPrinter::Send(int code, std::size_t accepted) {
  if (code == 0) {
    bytes += unsent_;
    unsent_.clear();
    return 0;
  }
  // With "ab" left over, a chunk "cde" and accepted 3, "abc" is printed and "de" stays.
  const std::size_t taken = std::min(accepted, unsent_.size());
  bytes.append(unsent_, 0, taken);
  unsent_.erase(0, taken);
  ++failures;
  return code;
}

int CapturingPrinter::Write(std::string_view chunk) {
  const int index = static_cast<int>(writes.size());
  writes.emplace_back(chunk);
  unsent_.append(chunk);
  if (index == waitIndex_) {
    TellWaiting(true);
    if (whileWaiting_) whileWaiting_();
    TellWaiting(false);
  }
  // Comes before the planned failures, which stay queued meanwhile.
  if (failEvery_ != 0) return Send(failEvery_, 0);
  const auto plan = std::find_if(planned_.begin(), planned_.end(), [&](const Planned& p) {
    return p.index >= 0 ? p.index == index : chunk.find(p.text) != std::string_view::npos;
  });
  if (plan == planned_.end()) return Send(0, 0);
  // Copied first, as erasing invalidates the iterator; each plan fails one write only.
  const Planned failure = *plan;
  planned_.erase(plan);
  return Send(failure.code, failure.accepted);
}

int CapturingPrinter::Resend() {
  ++resends;
  if (unsent_.empty()) return 0;
  if (resendFailures_ > 0) {
    --resendFailures_;
    return Send(resendCode_, 0);
  }
  // Normally failEvery_ is 0, and the whole rest goes out.
  return Send(failEvery_, 0);
}

CapturingPrinter& CapturingPrinter::LoseForGood(std::string fault, int code) {
  lastingFault_ = std::move(fault);
  return FailEveryWrite(code);
}

CapturingPrinter& CapturingPrinter::FailResends(int count, int code) {
  resendFailures_ = count;
  resendCode_ = code;
  return *this;
}

void CapturingPrinter::EndAction() {
  dropped += unsent_.size();
  unsent_.clear();
  actionEnds_.push_back(bytes.size());
  // Only a lasting fault ends with the action; a plain FailEveryWrite goes on.
  if (!lastingFault_.empty()) {
    lastingFault_.clear();
    failEvery_ = 0;
  }
}

std::vector<std::string> CapturingPrinter::Streams() const {
  std::vector<std::string> streams;
  std::size_t start = 0;
  for (const std::size_t end : actionEnds_) {
    streams.push_back(bytes.substr(start, end - start));
    start = end;
  }
  streams.push_back(bytes.substr(start));
  return streams;
}

CapturingPrinter& CapturingPrinter::FailWrite(int index, int code, std::size_t accepted) {
  planned_.push_back({index, {}, code, accepted});
  return *this;
}

CapturingPrinter& CapturingPrinter::FailWriteHolding(std::string text, int code,
                                                     std::size_t accepted) {
  // Index -1 makes Write match by text.
  planned_.push_back({-1, std::move(text), code, accepted});
  return *this;
}

CapturingPrinter& CapturingPrinter::FailEveryWrite(int code) {
  failEvery_ = code;
  return *this;
}

CapturingPrinter& CapturingPrinter::WaitOnWrite(int index, std::function<void()> whileWaiting) {
  waitIndex_ = index;
  whileWaiting_ = std::move(whileWaiting);
  return *this;
}

}  // namespace orbidex::test
