// The display backend: shows the console model to the user.
#pragma once

#include "platform/console.h"

namespace orbidex {

class Display {
 public:
  virtual ~Display() = default;
  // Brings the user's screen up to date with the model.
  virtual void Present(Console& console) = 0;
  // The display probe: whether colours can be shown.
  virtual bool CanShowColour() const = 0;
  // The console bell.
  virtual void Bell() {}
  // Hands the terminal to a child program and takes it back afterwards
  // (Resume repaints everything).
  virtual void Suspend() {}
  virtual void Resume(Console& console) { console.MarkAllDirty(); }
};

}  // namespace orbidex
