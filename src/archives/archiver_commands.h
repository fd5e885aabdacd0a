// The DOS archivers of the four archive methods: which program and switch
// lists, extracts from or adds to an archive of each method, and what a
// command line of PKARC, PKXARC, LHARC, PKZIP, PKUNZIP or ZOO asks for.
// Names follow the DOS rules: the method's extension is added to an archive
// name without one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_interpreter.h"
#include "platform/dos_files.h"
#include "platform/output_lines.h"

namespace orbidex {

enum class ArchiveMethod { kArc, kLzh, kZip, kZoo };

// "ARC", "LZH", "ZIP", "ZOO" (exact comparison, as the options hold them).
std::optional<ArchiveMethod> ArchiveMethodNamed(std::string_view name);
// ".ARC", ".LZH", ".ZIP", ".ZOO".
std::string_view ArchiveExtension(ArchiveMethod method);
// The archive's DOS name: the method's extension is added when the last
// component of the name has none ("PLANNERS" is "PLANNERS.LZH").
std::string ArchiveFileName(ArchiveMethod method, std::string_view archiveName);

// What the package has an archiver do with an archive.
enum class ArchiveTask { kList, kExtract, kAdd };

struct ArchiverCall {
  std::string_view program;  // "PKARC", "LHARC", ...
  std::string_view option;   // the first argument; empty: none
};

// The DOS program and switch that carry out the task on an archive of the
// method: PKARC -v, PKXARC, PKARC a; LHARC, LHARC e, LHARC a; PKZIP -v,
// PKUNZIP, PKZIP -a; ZOO -l, ZOO -e, ZOO -a.
ArchiverCall ArchiverCallFor(ArchiveMethod method, ArchiveTask task);

// The command that carries out the task on name (a file or a pattern) in
// the archive: the switch, the archive name and name, each an argument of
// its own, so that nothing in them can redirect, pipe or start another
// command. Standard output goes to outputFile when it is not empty.
Command ArchiverCommand(ArchiveMethod method, ArchiveTask task, std::string_view archiveName,
                        std::string_view name, std::string_view outputFile = {});

// Why an extraction that found its member did not deliver it, as the exit
// status tells: unzip's statuses, which our own ZOO extraction gives too.
// Other tools fail with statuses that say nothing more than "failed".
inline constexpr int kStatusUnknownMethod = 81;
inline constexpr int kStatusDamagedMember = 2;
enum class ExtractFailure { kOther, kUnknownMethod, kDamaged };
ExtractFailure ExtractFailureOfStatus(int status);

// A listing that went well but left out members whose names DOS could not
// hold ends with this status (ours, not a tool's), so that the shell can
// still say so after the listing's words have left the screen.
inline constexpr int kStatusNamesLeftOut = 82;

// What a DOS archiver command line asks for.
struct ArchiverRequest {
  enum class Action { kList, kVerboseList, kExtract, kAdd, kUnsupported };
  ArchiveMethod method = ArchiveMethod::kZip;
  Action action = Action::kUnsupported;
  std::string archive;             // as given, without extension
  std::vector<std::string> names;  // patterns or files
  std::string command;             // the command word, for a message
};

// True for the DOS archiver program names, ignoring case.
bool IsDosArchiver(std::string_view program);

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

// The host path of the archive a command names, made absolute; false (with
// a message to say) when the name cannot be used or, with mustExist, names
// no archive.
bool ArchiveHostPath(const DosFiles& files, ArchiveMethod method, std::string_view archiveName,
                     bool mustExist, const OutputLines& say, std::string& path);

}  // namespace orbidex
