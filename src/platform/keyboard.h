// The keyboard as the system sees it: a type-ahead queue of key texts fed by
// an input pump, key traps that divert F9, F10 and ESC to their handlers, and
// line input with echo. The pump also presents the console model, whenever
// the program waits for a key and at most about 60 times a second otherwise.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/key_source.h"
#include "platform/keys.h"

namespace orbidex {

class Keyboard {
 public:
  Keyboard(KeySource& source, Display& display, Console& console, const Clock& clock);

  void SetTrapHandler(TrapKey key, std::function<void()> handler);
  void ArmTrap(TrapKey key, bool armed);
  bool TrapArmed(TrapKey key) const { return armed_[Slot(key)]; }

  // A waiting key text, or "" when none waits (looks at the terminal for
  // at most about a millisecond).
  std::string ReadKey();
  // Waits until a key text arrives. With stopOnTrap, returns "" as soon as a
  // trap handler has run, so the caller can look at its redraw requests.
  std::string WaitKey(bool stopOnTrap = false);
  // Shows the model, then waits for a key until deadlineMs of the clock's
  // monotonic count; "" when none came by then or a trap handler ran. Lets
  // an animation sleep between its frames instead of polling.
  std::string WaitKeyUntil(std::int64_t deadlineMs);
  // Empties the type-ahead queue and the terminal's unread input.
  void DiscardWaiting();
  // Reads a typed line echoed at the cursor, ended by ENTER; Backspace
  // erases. At most maxLength characters are taken. The cursor stays after
  // the text unless lineEnd is set. Given escaped, ESC ends the line as
  // well and sets it (an armed ESC trap still takes ESC first).
  std::string ReadLine(std::size_t maxLength = 255, bool lineEnd = true, bool* escaped = nullptr);

  // Runs the input pump once without waiting: called between output steps so
  // that trapped keys act while work goes on.
  void Pump() { PumpInput(0); }
  // Shows the model now (after a feature's last drawing before a long step).
  void Present();
  // Counts every trap handler run; a change tells a wait was interrupted.
  std::uint64_t TrapsFired() const { return trapsFired_; }

 private:
  static std::size_t Slot(TrapKey key) { return static_cast<std::size_t>(key); }
  // Reads what the source has, waiting at most timeoutMs; returns whether
  // anything (a key or a trap) came.
  bool PumpInput(int timeoutMs);
  bool Divert(const KeyEvent& event);
  void PresentIfDue();

  KeySource& source_;
  Display& display_;
  Console& console_;
  const Clock& clock_;
  std::deque<std::string> queue_;
  std::array<std::function<void()>, 3> handlers_;
  std::array<bool, 3> armed_{};
  std::uint64_t trapsFired_ = 0;
  std::int64_t lastPresentMs_ = -1000;
};

}  // namespace orbidex
