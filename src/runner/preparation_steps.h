// The steps that prepare a planner, each done by a sibling program, and the
// unattended run over a prepared batch list.
#pragma once

#include <string_view>

#include "core/shell.h"

namespace orbidex {

// The sibling programs, as named in the program directory.
inline constexpr std::string_view kNatalDetailsProgram = "REZAZEVA";
inline constexpr std::string_view kPlanetProgram = "DOVOZIRI";
inline constexpr std::string_view kPlannerProgram = "ZERERUZE";

// Lets the user pick or name a natal file, makes it the only line of
// PLANNERS and runs the natal details program on it. ESC writes nothing.
void SpecifyPersonalDetails(Shell& shell);
// Runs the planet program over the persons in PLANNERS.
void ComputePlanetLocations(Shell& shell);
// Hands over to the planner program, which resumes the shell at "Print a
// planner". Returns only when the program could not be started.
void BuildPlannerFile(Shell& shell);
// After the user confirms: the planet program, then the hand-over to the
// planner program, which resumes the shell at "Unattended processing".
void UnattendedProcessing(Shell& shell);

}  // namespace orbidex
