// The names of the package's temporary files and directories. Each carries
// the process id of the run that made it, so a later run can tell the
// leftovers of a run that died (killed with -9, a power cut) from the work
// of one that still runs, and remove only those.
#pragma once

#include <string>
#include <string_view>

namespace orbidex {

// A file written beside target and renamed over it: ".NAME.<pid>.<n>.tmp"
// in target's directory dir (empty: the current one).
std::string BesideName(std::string_view dir, std::string_view base, unsigned counter);

// A mkstemp template for the same purpose: ".NAME.<pid>.XXXXXX".
std::string BesideTemplate(std::string_view dir, std::string_view base);

// A mkdtemp template for a staging directory inside parent:
// "parent/.orbidex-<pid>-XXXXXX".
std::string StagingTemplate(std::string_view parent);

// The process id a temporary's name (no directory) carries, or 0 when the
// name is none of the above.
long TemporaryOwner(std::string_view name, bool directory);

// Removes from a directory the temporaries whose run no longer exists.
// Entries that are not ours by name and kind, and those of runs still alive
// (or of another user's, which cannot be asked), are left alone.
void RemoveStaleTemporaries(const std::string& directory);

}  // namespace orbidex
