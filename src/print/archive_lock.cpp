/*
 * Wraps the caller's wait in one that also reports on the job screen, then turns LockArchive's
 * result, where 0 means success, into a bool.
 */
#include "print/archive_lock.h"

#include "archives/archive_lock.h"

namespace orbidex {

bool LockPlannerArchive(Shell& shell, FileLock& lock, const LockWait& wait) {
  const std::string archive =
      ArchiveDosName(shell.options.archiveMethod, shell.options.archiveName);
  Console& screen = shell.screen();
  // Keeps the caller's limit and still runs its waiting callback, if it set one.
  const LockWait told{wait.limit, [&] {
                        screen.WriteLine(LockWaitingText(archive));
                        shell.keys().Present();
                        if (wait.waiting) wait.waiting();
                      }};
  if (LockArchive(shell.os.files, shell.options.archiveMethod, shell.options.archiveName, told,
                  lock) == 0)
    return true;
  screen.WriteLine(LockBusyText(archive, wait.limit) + ".");
  shell.keys().Present();
  return false;
}

}  // namespace orbidex
