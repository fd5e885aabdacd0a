/*
 * Moves key events from the source into a type-ahead queue and shows the console model around the
 * waits. The key reads take from the front of that queue and pump the source only when it is
 * empty. Trap handlers run inside the pump, on the caller's stack, so one can run in the middle of
 * a wait or of ReadLine.
 */
#include "platform/keyboard.h"

#include <algorithm>

namespace orbidex {

namespace {
constexpr std::int64_t kFrameMs = 16;
}

Keyboard::Keyboard(KeySource& source, Display& display, Console& console, const Clock& clock)
    : source_(source), display_(display), console_(console), clock_(clock) {}

void Keyboard::SetTrapHandler(TrapKey key, std::function<void()> handler) {
  handlers_[Slot(key)] = std::move(handler);
}

void Keyboard::ArmTrap(TrapKey key, bool armed) { armed_[Slot(key)] = armed; }

bool Keyboard::Divert(const KeyEvent& event) {
  TrapKey key;
  if (event.text == KeyF9)
    key = TrapKey::kF9;
  else if (event.text == KeyF10)
    key = TrapKey::kF10;
  else if (event.text == KeyEsc && !event.shifted)
    key = TrapKey::kEsc;
  else
    return false;
  // A key whose trap is unarmed or has no handler is queued like any other.
  if (!armed_[Slot(key)] || !handlers_[Slot(key)]) return false;
  ++trapsFired_;
  handlers_[Slot(key)]();
  return true;
}

bool Keyboard::PumpInput(int timeoutMs) {
  bool any = false;
  for (;;) {
    // Only the first look waits; once something came, the rest is drained with timeout 0.
    auto event = source_.NextKey(any ? 0 : timeoutMs);
    if (!event) return any;
    any = true;
    if (!Divert(*event)) queue_.push_back(std::move(event->text));
  }
}

void Keyboard::Present() {
  display_.Present(console_);
  lastPresentMs_ = clock_.MonotonicMs();
}

void Keyboard::PresentIfDue() {
  if (clock_.MonotonicMs() - lastPresentMs_ >= kFrameMs) Present();
}

std::string Keyboard::ReadKey() {
  if (queue_.empty()) {
    PresentIfDue();
    PumpInput(1);
  }
  if (queue_.empty()) return {};
  std::string key = std::move(queue_.front());
  queue_.pop_front();
  return key;
}

std::string Keyboard::WaitKey(bool stopOnTrap) {
  const std::uint64_t trapsBefore = trapsFired_;
  for (;;) {
    // A trap ends the wait even when keys came in with it: they stay queued.
    if (stopOnTrap && trapsFired_ != trapsBefore) return {};
    if (!queue_.empty()) break;
    Present();
    PumpInput(-1);
  }
  std::string key = std::move(queue_.front());
  queue_.pop_front();
  return key;
}

std::string Keyboard::WaitKeyUntil(std::int64_t deadlineMs) {
  if (queue_.empty()) {
    Present();
    // A passed deadline gives 0, as a negative timeout could wait forever; 1500 ms left becomes
    // 1000.
    const std::int64_t left = std::clamp<std::int64_t>(deadlineMs - clock_.MonotonicMs(), 0, 1000);
    PumpInput(static_cast<int>(left));
  }
  if (queue_.empty()) return {};
  std::string key = std::move(queue_.front());
  queue_.pop_front();
  return key;
}

void Keyboard::DiscardWaiting() {
  // Pumping first lets armed traps among the unread keys still run; the others are dropped with
  // the queue.
  PumpInput(0);
  queue_.clear();
  source_.DiscardPending();
}

std::string Keyboard::ReadLine(std::size_t maxLength, bool lineEnd, bool* escaped) {
  std::string line;
  const bool wasVisible = console_.CursorVisible();
  console_.ShowCursor(true);
  if (escaped) *escaped = false;
  for (;;) {
    const std::string key = WaitKey();
    if (key == KeyEnter) break;
    if (escaped && key == KeyEsc) {
      *escaped = true;
      break;
    }
    if (key == KeyBackspace) {
      if (line.empty()) continue;
      line.pop_back();
      // Step back over the last character, also across a row boundary.
      int row = console_.Row();
      int column = console_.Column();
      // With a wrap pending the cursor still stands on the last character's cell, so it stays.
      // Otherwise column 1 of row 5 goes back to the last column of row 4.
      if (!console_.PendingWrap()) {
        if (column > 1) {
          --column;
        } else if (row > 1) {
          --row;
          column = kColumns;
        }
      }
      console_.Locate(row, column);
      console_.Write(" ");
      console_.Locate(row, column);
      continue;
    }
    // Drops extended keys, which are two bytes, and control characters. The cast keeps bytes from
    // 128 up, negative in a signed char, from counting as controls.
    if (key.size() != 1 || static_cast<unsigned char>(key[0]) < 32) continue;
    if (line.size() >= maxLength) continue;
    line += key;
    console_.Write(key);
  }
  console_.ShowCursor(wasVisible);
  if (lineEnd) console_.NewLine();
  return line;
}

}  // namespace orbidex
