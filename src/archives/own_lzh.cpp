/*
 * Lists and extracts the members of an LZH archive without an outside program. Both commands find
 * the host path, load the member records with ReadOwnLzh and pick members by pattern; listing then
 * formats them through LzhListing, while extraction hands each one to ExtractLzhMember. That
 * function opens the archive again by its path and uses the offsets in the record, so the record
 * must come from the same archive. Problems are told through say, and one member that fails does
 * not stop the rest.
 */
#include "archives/own_lzh.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "archives/archive_file.h"
#include "archives/archive_listing.h"
#include "archives/archiver_commands.h"
#include "archives/crc16.h"
#include "archives/lzh_coder.h"
#include "archives/lzh_listing.h"
#include "platform/dos_names.h"
#include "platform/errors.h"
#include "platform/host_files.h"

namespace orbidex {

namespace {

// Reads the members; false (with the message) when the file cannot be read
// or is no LZH archive.
bool ReadOwnLzh(const std::string& path, const std::string& dosArchive, const OutputLines& say,
                std::vector<LzhMemberInfo>& members) {
  // A FIFO or device under the archive's name must not hold the shell.
  int opened = -1;
  const bool regular = OpenRegularFile(path, opened) == 0;
  FileHandle fd(opened);
  struct stat st;
  if (!regular || fstat(fd.get(), &st) != 0) {
    say("Cannot read " + dosArchive);
    return false;
  }
  std::string archive;
  // The whole archive is read into memory, packed data included, though only the headers are
  // needed here. A file that starts with a 0 byte passes as an archive without members.
  if (!ReadFromFd(fd.get())(0, static_cast<std::size_t>(st.st_size), archive) ||
      ReadLzhMembers(archive, members) != 0) {
    say("LHARC: " + dosArchive + " is not an LZH archive or is damaged");
    return false;
  }
  return true;
}

bool Stored(std::string_view method) { return method == "-lh0-" || method == "-lz4-"; }

}  // namespace

int ListOwnLzh(const DosFiles& files, std::string_view archiveName,
               const std::vector<std::string>& patterns, bool verbose, const OutputLines& out,
               const OutputLines& say) {
  std::string path;
  if (!ArchiveHostPath(files, ArchiveMethod::kLzh, archiveName, true, say, path)) return 1;
  const std::string dosArchive = ArchiveFileName(ArchiveMethod::kLzh, archiveName);
  std::vector<LzhMemberInfo> members;
  if (!ReadOwnLzh(path, dosArchive, say, members)) return 1;
  std::vector<std::string> leftOut;
  // The test that drops members is false for each one, so directories are listed too, unlike in
  // ExtractOwnLzh.
  const auto shown =
      MembersToList(members, patterns, [](const LzhMemberInfo&) { return false; }, leftOut);
  for (const auto& name : leftOut) say(NotDosNameNotice(dosArchive, name));
  for (const auto& line : LzhListing(shown, verbose, std::time(nullptr))) out(ConsoleLine(line));
  // The listing has been printed by now; the status only tells that some names were left out of
  // it.
  return leftOut.empty() ? 0 : kStatusNamesLeftOut;
}

int ExtractOwnLzh(const DosFiles& files, std::string_view archiveName, std::string_view memberName,
                  const OutputLines& out, const OutputLines& say) {
  std::string path;
  if (!ArchiveHostPath(files, ArchiveMethod::kLzh, archiveName, true, say, path)) return 1;
  const std::string dosArchive = ArchiveFileName(ArchiveMethod::kLzh, archiveName);
  std::vector<LzhMemberInfo> members;
  if (!ReadOwnLzh(path, dosArchive, say, members)) return 1;

  // Directories are no files.
  const auto chosen = MembersToExtract(
      members, memberName, [](const LzhMemberInfo& m) { return m.method == "-lhd-"; });
  if (chosen.empty()) {
    say("No file " + DosUpperCase(memberName) + " in " + dosArchive);
    return 1;
  }
  bool failed = false;
  for (const auto& [name, m] : chosen) {
    std::string target;
    // These names cannot become a file in the current directory. They are turned away before any
    // data is unpacked.
    if (name == "." || name == ".." || files.Resolve(name, target) != 0 ||
        files.IsDirectory(name)) {
      say("Cannot write " + name);
      failed = true;
      continue;
    }
    // 1 means a method that cannot be expanded and kPathFileAccess damage; other codes but 0 are
    // reported as a failure to write.
    const int rc = ExtractLzhMember(path, *m, target);
    if (rc == 1)
      say(name + " in " + dosArchive + " is compressed with " + m->method +
          ", which cannot be extracted here");
    else if (rc == err::kPathFileAccess)
      say("LHARC: " + name + " in " + dosArchive + " is damaged");
    else if (rc != 0)
      say("Cannot write " + name);
    else
      out(ConsoleLine(name + " -- extracted"));
    failed = failed || rc != 0;
  }
  return failed ? 1 : 0;
}

int ExtractLzhMember(const std::string& archivePath, const LzhMemberInfo& member,
                     const std::string& targetPath) {
  const auto dictionary = LzhDictionaryOf(member.method);
  if (!dictionary && !Stored(member.method)) return 1;
  // Stored data is copied as it is, so its two sizes must agree; expanded data gets its length
  // from originalSize instead.
  if (!dictionary && member.dataSize != member.originalSize) return err::kPathFileAccess;
  int fd = -1;
  if (int rc = OpenRegularFile(archivePath, fd)) return rc;
  FileHandle in(fd);
  std::string packed;
  if (!ReadFromFd(in.get())(member.dataOffset, static_cast<std::size_t>(member.dataSize), packed))
    return ErrorFromErrno(errno, err::kDiskMedia);
  // Fewer bytes than the header promised: the archive ends too early.
  if (packed.size() < member.dataSize) return err::kPathFileAccess;

  // Until Commit at the end, the output goes to the replacement, so each return before it leaves
  // an existing target as it was.
  ReplacementFile out;
  if (int rc = out.Open(targetPath)) return rc;
  std::uint16_t crc = 0;
  bool written = true;
  // Gets the data piece by piece, so the CRC is carried from one call to the next. written is kept
  // apart from the return value because a full disk and damaged data both make ok false.
  const LzhSink write = [&](std::string_view bytes) {
    crc = Crc16(bytes, crc);
    written = WriteAll(out.fd(), bytes);
    return written;
  };
  const bool ok =
      dictionary ? LzhExpand(packed, *dictionary, member.originalSize, write) : write(packed);
  // Tested before ok, or a failed write would be reported as a damaged member.
  if (!written) return ErrorFromErrno(errno, err::kDeviceIo);
  // The CRC is that of the original data, so it is compared only after all of it has gone through
  // write.
  if (!ok || crc != member.dataCrc) return err::kPathFileAccess;
  return out.Commit(NewFileMode());
}

}  // namespace orbidex
