// Which lines of an archiver's listing show a planner file. Every archiver
// prints a member's size; a planner is known by its size (planner_shape.h;
// with a thousands comma where a listing groups them), and by a name with a dot on
// the same line. The shell's planner table and zereruze's check that the
// archive took a planner both read listings by these rules.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orbidex {

// True when the line shows the planner size, plain or with a thousands comma.
bool ShowsPlannerSize(std::string_view line);

// The file name a listing line shows for a planner ("SMITH.B07", upper
// case), or nothing for a line that shows no planner: one without the
// planner size, or without a name with a ".".
std::optional<std::string> PlannerNameOfListingLine(std::string_view line);

// True when a line of the listing shows the file (a word of its own,
// ignoring case, after a blank or a directory) with the planner size.
bool ListingShowsPlanner(std::string_view listing, std::string_view fileName);

}  // namespace orbidex
