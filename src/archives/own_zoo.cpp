/*
 * Lists and extracts ZOO archives without running an outside program. Both commands turn the
 * archive name into a host path, read the whole directory through one shared helper, then pick
 * members with the deleted ones marked for the selection. Listing needs only the directory, while
 * extraction opens the archive again by path for each chosen member. Damage found in the directory
 * doesn't stop the work: the entries before it are still used, and the return value reports the
 * loss.
 */
#include "archives/own_zoo.h"

#include <sys/stat.h>

#include <algorithm>

#include "archives/archive_listing.h"
#include "archives/archiver_commands.h"
#include "archives/zoo_archive.h"
#include "archives/zoo_listing.h"
#include "platform/dos_names.h"
#include "platform/errors.h"
#include "platform/host_files.h"

namespace orbidex {

namespace {

// Reads the directory; false (with the message) when the file is no ZOO
// archive, the message alone when it is damaged after some entries.
bool ReadOwnZoo(const std::string& path, const std::string& dosArchive, const OutputLines& say,
                ZooDirectory& dir) {
  // A FIFO or device under the archive's name must not hold the shell.
  int opened = -1;
  const bool regular = OpenRegularFile(path, opened) == 0;
  // Takes ownership before the result is checked, so every return below closes the descriptor;
  // after a failed open it may just hold -1.
  FileHandle fd(opened);
  struct stat st;
  if (!regular || fstat(fd.get(), &st) != 0) {
    say("Cannot read " + dosArchive);
    return false;
  }
  // The size comes from the descriptor being read, since entry positions are checked against it.
  dir = ReadZooDirectory(ReadFromFd(fd.get()), static_cast<std::uint64_t>(st.st_size));
  if (!dir.header)
    say("ZOO: " + dosArchive + " is not a ZOO archive");
  else if (dir.error)
    say("ZOO: " + dosArchive + " is damaged after " + std::to_string(dir.members.size()) +
        (dir.members.size() == 1 ? " entry" : " entries"));
  // True even with dir.error set, so callers must test that themselves. An empty file also counts
  // as an archive, with no members and no error.
  return dir.header;
}

}  // namespace

int ListOwnZoo(const DosFiles& files, std::string_view archiveName,
               const std::vector<std::string>& patterns, const OutputLines& out,
               const OutputLines& say) {
  std::string path;
  if (!ArchiveHostPath(files, ArchiveMethod::kZoo, archiveName, true, say, path)) return 1;
  const std::string dosArchive = ArchiveFileName(ArchiveMethod::kZoo, archiveName);
  ZooDirectory dir;
  if (!ReadOwnZoo(path, dosArchive, say, dir)) return 1;
  std::vector<std::string> leftOut;
  const auto shown = MembersToList(
      dir.members, patterns, [](const ZooMemberInfo& m) { return m.deleted; }, leftOut);
  for (const auto& name : leftOut) say(NotDosNameNotice(dosArchive, name));
  for (const auto& line : ZooListing(dosArchive, shown)) out(ConsoleLine(line));
  // Damage outranks left-out names: the listing is already printed, but the status is 1 even if
  // names were skipped too.
  if (dir.error) return 1;
  return leftOut.empty() ? 0 : kStatusNamesLeftOut;
}

int ExtractOwnZoo(const DosFiles& files, std::string_view archiveName, std::string_view memberName,
                  const OutputLines& out, const OutputLines& say) {
  std::string path;
  if (!ArchiveHostPath(files, ArchiveMethod::kZoo, archiveName, true, say, path)) return 1;
  const std::string dosArchive = ArchiveFileName(ArchiveMethod::kZoo, archiveName);
  ZooDirectory dir;
  if (!ReadOwnZoo(path, dosArchive, say, dir)) return 1;

  // Each name lands with the last live member of that name.
  const bool wildcards = HasWildcards(memberName);
  const auto chosen =
      MembersToExtract(dir.members, memberName, [](const ZooMemberInfo& m) { return m.deleted; });
  if (chosen.empty()) {
    say("No file " + DosUpperCase(memberName) + " in " + dosArchive);
    return 1;
  }
  // The status says why when every failure has one cause.
  int status = dir.error != 0 && wildcards ? 1 : 0;  // members past the damage are lost to us
  // The first failure sets the status and a different one turns it into 1, which then sticks. Two
  // damaged members give kStatusDamagedMember; one damaged and one of unknown method give 1.
  // Successes change nothing.
  const auto fail = [&status](int why) { status = status == 0 || status == why ? why : 1; };
  for (const auto& [name, m] : chosen) {
    std::string target;
    if (name == "." || name == ".." || files.Resolve(name, target) != 0 ||
        files.IsDirectory(name)) {
      say("Cannot write " + name);
      fail(1);
      continue;
    }
    ZooExpansion expansion = ZooExpansion::kDone;
    const int rc = ExtractZooMember(path, *m, target, &expansion);
    // Only rc proves success: expansion is also kDone when the data was fine but putting the
    // finished file in place failed.
    if (rc == 0) {
      out(ConsoleLine(name + " -- extracted"));
    } else if (expansion == ZooExpansion::kUnknownMethod) {
      say(name + " in " + dosArchive + " is packed by method " + std::to_string(m->method) +
          ", which cannot be extracted here");
      fail(kStatusUnknownMethod);
    } else if (expansion == ZooExpansion::kDamaged) {
      say("ZOO: " + name + " in " + dosArchive + " is damaged");
      fail(kStatusDamagedMember);
    } else {
      say("Cannot write " + name);
      fail(1);
    }
  }
  return status;
}

}  // namespace orbidex
