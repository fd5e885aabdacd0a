// The lock every writer of a planner archive holds (platform/file_lock.h),
// found from the archive method and name of the options.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos_files.h"
#include "platform/file_lock.h"

namespace orbidex {

// The archive's DOS name ("PLANNERS.ZIP"), or archiveName as it is for an
// unknown method.
std::string ArchiveDosName(std::string_view method, std::string_view archiveName);

// Locks the archive that method and archiveName name. 0 also when there is
// nothing to lock: an unknown method, or a name that cannot be resolved
// (the archiver's run then fails with its own message); 70 when another run
// kept it for the whole wait.
int LockArchive(const DosFiles& files, std::string_view method, std::string_view archiveName,
                const LockWait& wait, FileLock& lock);

}  // namespace orbidex
