// The four archive methods on the host. A DOS archiver command (PKARC,
// PKXARC, LHARC, PKZIP, PKUNZIP, ZOO) that has no program of its own on the
// search path is carried out here with the Debian tool for its method: zip
// and unzip, lha (read only; members are added by our own LZH writer), arc,
// and zoo where it is installed; without one (Debian has none) our own ZOO
// archives are listed, extracted and written here. Names follow the DOS rules whatever the
// tool's: the method's extension is added to an archive name without one,
// names are found ignoring case, and patterns match as DOS matched them.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archives/zoo_archive.h"
#include "platform/dos_files.h"
#include "platform/host_tools/tool_process.h"

namespace orbidex {

enum class ArchiveMethod { Arc, Lzh, Zip, Zoo };

// "ARC", "LZH", "ZIP", "ZOO" (exact comparison, as the options hold them).
std::optional<ArchiveMethod> ArchiveMethodNamed(std::string_view name);
// ".ARC", ".LZH", ".ZIP", ".ZOO".
std::string_view ArchiveExtension(ArchiveMethod method);
// The archive's DOS name: the method's extension is added when the last
// component of the name has none ("PLANNERS" is "PLANNERS.LZH").
std::string ArchiveFileName(ArchiveMethod method, std::string_view archiveName);

// What a DOS archiver command line asks for.
struct ArchiverRequest {
  enum class Action { List, VerboseList, Extract, Add, Unsupported };
  ArchiveMethod method = ArchiveMethod::Zip;
  Action action = Action::Unsupported;
  std::string archive;             // as given, without extension
  std::vector<std::string> names;  // patterns or files
  std::string command;             // the command word, for a message
};

// True for the DOS archiver program names, ignoring case.
bool IsDosArchiver(std::string_view program);
// The DOS archiver program's name as the host tool of its method is called
// ("zoo" for ZOO), or empty when the names differ.
std::string_view HostToolSharingName(std::string_view program);

// Reads the arguments of a DOS archiver command:
//   PKARC -v NAME PATTERN / PKARC a NAME FILES / PKXARC NAME FILE
//   LHARC NAME PATTERN / LHARC l|v NAME PATTERN / LHARC e|x NAME FILE / LHARC a NAME FILES
//   PKZIP -v NAME PATTERN / PKZIP [-a] NAME FILES / PKUNZIP NAME FILE / PKUNZIP -v NAME
//   ZOO -l NAME PATTERN / ZOO -e NAME FILE / ZOO -a NAME FILES (and the short forms)
// nullopt when there is no archive name. LHARC's command letter is only
// taken as one when what the command needs follows it (an archive name; for
// a, e and x also a file), so "LHARC E SMITH.*" lists the archive E.
std::optional<ArchiverRequest> ReadArchiverCommand(std::string_view program,
                                                   const std::vector<std::string>& arguments);

struct ArchiverSettings {
  std::string searchPath;  // where the host tools are looked for
  std::chrono::milliseconds timeLimit{60000};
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
  // file is replaced.
  int ExtractFromArchive(ArchiveMethod method, std::string_view archiveName,
                         std::string_view memberName, const OutputLines& out);
  int ExtractFromArchive(ArchiveMethod method, std::string_view archiveName,
                         std::string_view memberName);

  // Adds the files (DOS names) to the archive, creating it when needed and
  // replacing members of the same name. Members are stored under the files'
  // names upper-cased, without directories. A missing file adds nothing.
  int AddToArchive(ArchiveMethod method, std::string_view archiveName,
                   const std::vector<std::string>& files, const OutputLines& out);
  int AddToArchive(ArchiveMethod method, std::string_view archiveName,
                   const std::vector<std::string>& files);

  // Carries out a request read from a DOS command line; out receives what
  // the DOS program wrote to its standard output.
  int Run(const ArchiverRequest& request, std::string_view program, const OutputLines& out);

 private:
  int List(std::string_view program, ArchiveMethod method, std::string_view archiveName,
           const std::vector<std::string>& patterns, bool verbose, const OutputLines& out);
  int Extract(std::string_view program, ArchiveMethod method, std::string_view archiveName,
              std::string_view memberName, const OutputLines& out);
  int Add(std::string_view program, ArchiveMethod method, std::string_view archiveName,
          const std::vector<std::string>& files, const OutputLines& out);
  // Runs a host tool with standard output captured; nullopt (and the DOS
  // message) when it is not installed.
  std::optional<ToolResult> RunHostTool(std::string_view program, std::string_view tool,
                                        std::vector<std::string> arguments,
                                        const std::string& directory);
  bool ToolMissing(std::string_view program, std::string_view tool) const;
  // True for ZOO when no zoo is on the search path: our own archives then.
  bool UsesOwnZoo(ArchiveMethod method) const;
  // Reads the directory; false (with the message) when the file is no ZOO
  // archive, the message alone when it is damaged after some entries.
  bool ReadOwnZoo(const std::string& path, const std::string& dosArchive, ZooDirectory& dir) const;
  int ListOwnZoo(std::string_view archiveName, const std::vector<std::string>& patterns,
                 const OutputLines& out);
  int ExtractOwnZoo(std::string_view archiveName, std::string_view memberName,
                    const OutputLines& out);
  // The host path of the archive; false (with a message) when the name
  // cannot be used or, with mustExist, names no archive.
  bool ArchivePath(ArchiveMethod method, std::string_view archiveName, bool mustExist,
                   std::string& path) const;
  // Shows a tool's output with the archive's host path written as its DOS name.
  void Forward(const std::string& output, const std::string& hostPath, const std::string& dosName,
               const OutputLines& out) const;
  void Message(std::string_view text) const;

  const DosFiles& files_;
  ArchiverSettings settings_;
  OutputLines show_;
};

}  // namespace orbidex
