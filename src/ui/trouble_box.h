#pragma once
#include <string_view>
#include "core/shell.h"
namespace orbidex {
// "I tried to <action> but it didn't work!", with F1 for the advice page.
void TroubleBox(Shell& shell, std::string_view action);
}  // namespace orbidex
