/*
 * Turns a method and an archive name into a DOS name, and locks the host path this name resolves
 * to.
 */
#include "archives/archive_lock.h"

#include "archives/archiver_commands.h"

namespace orbidex {

std::string ArchiveDosName(std::string_view method, std::string_view archiveName) {
  const auto known = ArchiveMethodNamed(method);
  return known ? ArchiveFileName(*known, archiveName) : std::string(archiveName);
}

int LockArchive(const DosFiles& files, std::string_view method, std::string_view archiveName,
                const LockWait& wait, FileLock& lock) {
  const auto known = ArchiveMethodNamed(method);
  if (!known) return 0;
  std::string path;
  // Returning early leaves lock untouched, so 0 alone does not prove it is held.
  if (files.Resolve(ArchiveFileName(*known, archiveName), path) != 0) return 0;
  return lock.Take(path, wait);
}

}  // namespace orbidex
