#include "platform/clock.h"

namespace orbidex {

void LcgRandom::Seed(double seed) {
  state_ = static_cast<std::uint64_t>(seed * 65536.0) ^ 0x853C49E6748FEA9BULL;
  Next();
}

double LcgRandom::Next() {
  state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
  // The top 53 bits give a double in [0, 1).
  return static_cast<double>(state_ >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace orbidex
