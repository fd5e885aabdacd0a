// The four archive methods on the host. A DOS archiver command (PKARC,
// PKXARC, LHARC, PKZIP, PKUNZIP, ZOO) that has no program of its own on the
// search path is carried out here with the Debian tool for its method: zip
// and unzip, lha (read only; members are added by our own LZH writer), arc,
// and zoo where it is installed; without lha, LZH archives are listed and
// extracted by our own code (archives/own_lzh.h), and without zoo (Debian
// has none) ZOO archives are listed, extracted and written by our own
// (archives/own_zoo.h). Names
// follow the DOS rules whatever the tool's: the method's extension is added
// to an archive name without one, names are found ignoring case, and
// patterns match as DOS matched them.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archives/archiver_commands.h"
#include "platform/dos_files.h"
#include "platform/file_lock.h"
#include "platform/host_tools/tool_process.h"

namespace orbidex {

// The DOS archiver program's name as the host tool of its method is called
// ("zoo" for ZOO), or empty when the names differ.
std::string_view HostToolSharingName(std::string_view program);

struct ArchiverSettings {
  std::string searchPath;  // where the host tools are looked for
  std::chrono::milliseconds timeLimit{60000};
  // How long an add waits while another run writes the archive.
  std::chrono::milliseconds lockWait = kLockWaitLimit;
};

// Carries out archive requests with the host tools, in the directory of
// files. Messages and the tools' own screen output go to show, as CP437
// lines; listing lines go to the out given to each call. Every call returns
// an exit status: 0 done, kStatusNotFound when the host tool is missing, the
// tool's own status when it failed, 1 for a missing archive or member.
class HostArchivers {
 public:
  HostArchivers(const DosFiles& files, ArchiverSettings settings, OutputLines show);

  // Lists the members whose names match pattern: the tool's listing lines,
  // header and totals kept, member lines that do not match dropped.
  int ListArchive(ArchiveMethod method, std::string_view archiveName, std::string_view pattern,
                  const OutputLines& out, bool verbose = true);
  // The same into a DOS text file (CR LF lines, replaced as a whole), or
  // onto show when outputDosFile is empty.
  int ListArchive(ArchiveMethod method, std::string_view archiveName, std::string_view pattern,
                  std::string_view outputDosFile, bool verbose = true);

  // Extracts the members matching the name or pattern into the current
  // directory. An exact name lands under that name, upper-cased; members
  // matched by a wildcard under their own names, upper-cased. An existing
  // file is replaced. Only regular files land, none larger than its
  // listing line shows: a link, directory or device in the archive, or a
  // member that grows past its size, fails the extraction (1), and the
  // tool is stopped as soon as it writes more than the members' sizes.
  int ExtractFromArchive(ArchiveMethod method, std::string_view archiveName,
                         std::string_view memberName, const OutputLines& out);
  int ExtractFromArchive(ArchiveMethod method, std::string_view archiveName,
                         std::string_view memberName);

  // Adds the files (DOS names) to the archive, creating it when needed and
  // replacing members of the same name. Members are stored under the files'
  // names upper-cased, without directories. A missing file adds nothing.
  // The archive is locked (file_lock.h) from reading it to replacing it,
  // host tools included; a run that finds it locked says so and waits.
  int AddToArchive(ArchiveMethod method, std::string_view archiveName,
                   const std::vector<std::string>& files, const OutputLines& out);
  int AddToArchive(ArchiveMethod method, std::string_view archiveName,
                   const std::vector<std::string>& files);

  // Carries out a request read from a DOS command line; out receives what
  // the DOS program wrote to its standard output.
  int Run(const ArchiverRequest& request, std::string_view program, const OutputLines& out);

  // Tests only: called with the new archive written by our own writers,
  // before it replaces the old one.
  void SetBeforeReplace(std::function<void()> hook) { beforeReplace_ = std::move(hook); }

 private:
  int List(std::string_view program, ArchiveMethod method, std::string_view archiveName,
           const std::vector<std::string>& patterns, bool verbose, const OutputLines& out);
  int Extract(std::string_view program, ArchiveMethod method, std::string_view archiveName,
              std::string_view memberName, const OutputLines& out);
  int Add(std::string_view program, ArchiveMethod method, std::string_view archiveName,
          const std::vector<std::string>& files, const OutputLines& out);
  // Runs a host tool with standard output captured; nullopt (and the DOS
  // message) when it is not installed. keepGoing, when given, is looked at
  // while it runs and stops it by returning false.
  std::optional<ToolResult> RunHostTool(std::string_view program, std::string_view tool,
                                        std::vector<std::string> arguments,
                                        const std::string& directory,
                                        std::function<bool()> keepGoing = {});
  // The host tool's path; the search path is looked through once a tool
  // and current directory.
  std::optional<std::string> HostTool(std::string_view tool) const;
  bool ToolMissing(std::string_view program, std::string_view tool) const;
  // True for ZOO when no zoo is on the search path: our own archives then.
  bool UsesOwnZoo(ArchiveMethod method) const;
  // True for LZH when no lha is on the search path: our own reading then.
  bool UsesOwnLzh(ArchiveMethod method) const;
  // Shows a tool's output with the archive's host path written as its DOS name.
  void Forward(const std::string& output, const std::string& hostPath, const std::string& dosName,
               const OutputLines& out) const;
  void Message(std::string_view text) const;

  const DosFiles& files_;
  ArchiverSettings settings_;
  OutputLines show_;
  std::function<void()> beforeReplace_;
  mutable std::map<std::string, std::optional<std::string>> foundTools_;
};

}  // namespace orbidex
