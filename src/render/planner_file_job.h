// A planner file (SMITH.B07) given to the renderer in place of a printer
// stream: known by its shape, its size read from its name, and printed as
// the shell's planner job would print one copy of it, in the size's softfont
// from the package directory.
#pragma once

#include <string>
#include <string_view>

namespace orbidex::render {

// Exactly the planner file's 80 pages of 74 records, each ended by CR LF.
bool IsPlannerFile(std::string_view bytes);

// The print job's stream of the planner file at path; false with the reason
// when its name gives no planner size or the size's softfont cannot be read
// from fontDirectory.
bool PlannerFileStream(const std::string& path, std::string_view planner,
                       const std::string& fontDirectory, std::string& stream, std::string& error);

}  // namespace orbidex::render
