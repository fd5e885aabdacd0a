/*
 * Sends a failure to printerTrouble in printer mode if set, otherwise to LastErrorCode.
 */
#include "core/shell.h"

namespace orbidex {

bool Shell::Check(int error) {
  if (error == 0) return true;
  if (handler == FailureHandler::kPrinter && printerTrouble)
    printerTrouble(*this, error);
  else
    state.LastErrorCode = error;
  return false;
}

}  // namespace orbidex
