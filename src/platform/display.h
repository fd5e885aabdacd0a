// The display backend: shows the console model to the user.
#pragma once

#include <optional>

#include "platform/console.h"

namespace orbidex {

class Display {
 public:
  virtual ~Display() = default;
  // Brings the user's screen up to date with the model.
  virtual void Present(Console& console) = 0;
  // The display probe: whether colours can be shown.
  virtual bool CanShowColour() const = 0;
  // The palette the colour numbers are shown in: the monochrome one shows
  // them as a monochrome monitor does. Programs started later on the same
  // screen open in the palette it shows then.
  virtual void ShowMonochrome(bool /*monochrome*/) {}
  // The palette the screen showed when this program started, as the
  // program that started it left it; nothing when no program of the
  // package did.
  virtual std::optional<bool> StartedMonochrome() const { return std::nullopt; }
  // The console bell.
  virtual void Bell() {}
  // Hands the terminal to a child program and takes it back afterwards
  // (Resume repaints everything).
  virtual void Suspend() {}
  virtual void Resume(Console& console) { console.MarkAllDirty(); }
};

}  // namespace orbidex
