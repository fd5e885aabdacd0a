// Where key texts come from: the terminal on Linux, a script in tests.
#pragma once

#include <optional>
#include <string>

namespace orbidex {

struct KeyEvent {
  std::string text;      // a key text (keys.h)
  bool shifted = false;  // ESC with Shift, Ctrl or Alt is not trapped
};

class KeySource {
 public:
  virtual ~KeySource() = default;
  // The next key, waiting at most timeoutMs (0: do not wait, -1: forever).
  // Returns nothing when no key came in time.
  virtual std::optional<KeyEvent> NextKey(int timeoutMs) = 0;
  // Throws away what the terminal holds that has not been read yet.
  virtual void DiscardPending() {}
};

}  // namespace orbidex
