#include "platform/removed_on_signal.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

namespace orbidex {

namespace {

// A print job lists one extracted file at a time; a few slots spare.
constexpr std::size_t kSlots = 8;

struct Slot {
  // Set only once path holds a whole, terminated path.
  volatile sig_atomic_t armed = 0;
  char path[PATH_MAX] = {};
};

std::array<Slot, kSlots> g_slots;

}  // namespace

RemovedOnSignal::RemovedOnSignal(std::string_view hostPath) {
  // Absolute, so a change of directory before the signal cannot send the
  // unlink elsewhere.
  std::error_code error;
  const std::string path = std::filesystem::absolute(std::string(hostPath), error).string();
  if (error || path.empty() || path.size() >= PATH_MAX) return;
  for (std::size_t i = 0; i < kSlots; ++i) {
    Slot& slot = g_slots[i];
    if (slot.armed) continue;
    path.copy(slot.path, path.size());
    slot.path[path.size()] = '\0';
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slot.armed = 1;
    slot_ = static_cast<int>(i);
    return;
  }
}

RemovedOnSignal::~RemovedOnSignal() {
  if (slot_ >= 0) g_slots[static_cast<std::size_t>(slot_)].armed = 0;
}

void RemoveListedFiles() {
  for (Slot& slot : g_slots) {
    if (!slot.armed) continue;
    slot.armed = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    unlink(slot.path);
  }
}

}  // namespace orbidex
