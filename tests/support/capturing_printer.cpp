#include "capturing_printer.h"

#include <algorithm>

namespace orbidex::test {

int CapturingPrinter::Write(std::string_view chunk) {
  const int index = static_cast<int>(writes.size());
  writes.emplace_back(chunk);
  if (failEvery_ != 0) {
    ++failures;
    return failEvery_;
  }
  const auto plan = std::find_if(planned_.begin(), planned_.end(), [&](const Planned& p) {
    return p.index >= 0 ? p.index == index : chunk.find(p.text) != std::string_view::npos;
  });
  if (plan == planned_.end()) {
    bytes.append(chunk);
    return 0;
  }
  const Planned failure = *plan;
  planned_.erase(plan);
  bytes.append(chunk.substr(0, std::min(failure.accepted, chunk.size())));
  ++failures;
  return failure.code;
}

CapturingPrinter& CapturingPrinter::FailWrite(int index, int code, std::size_t accepted) {
  planned_.push_back({index, {}, code, accepted});
  return *this;
}

CapturingPrinter& CapturingPrinter::FailWriteHolding(std::string text, int code,
                                                     std::size_t accepted) {
  planned_.push_back({-1, std::move(text), code, accepted});
  return *this;
}

CapturingPrinter& CapturingPrinter::FailEveryWrite(int code) {
  failEvery_ = code;
  return *this;
}

}  // namespace orbidex::test
