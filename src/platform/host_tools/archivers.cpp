/*
 * Lists, extracts and adds archive members by running the host tool of the archive's method, or
 * with our own LZH and ZOO code. The public calls and Run all end in List, Extract or Add, which
 * find the archive's host path, start the tool through RunHostTool and show its output through
 * Forward. Extract lists first, unpacks into a Staging directory and moves out only the files that
 * pass its checks; Add takes the lock before it reads the inputs or writes. The choice between
 * tool and own code and the run itself share the lookups cached in foundTools_.
 */
#include "platform/host_tools/archivers.h"
#include "platform/dos_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "archives/archive_listing.h"
#include "archives/lzh_writer.h"
#include "archives/own_lzh.h"
#include "archives/own_zoo.h"
#include "archives/zoo_archive.h"
#include "platform/host_files.h"
#include "platform/host_tools/staged_files.h"
#include "platform/temporary_names.h"

namespace orbidex {

namespace {

namespace fs = std::filesystem;

using Action = ArchiverRequest::Action;

// The host tools of each method.
struct MethodTools {
  std::string_view tool;   // lists and extracts (and adds, but for LZH)
  std::string_view adder;  // empty: our own writer (for ZOO also when zoo is missing)
};

// The entries are static because callers get a reference and keep views into it. The return after
// the switch serves only a value outside the enumeration.
const MethodTools& ToolsOf(ArchiveMethod method) {
  static const MethodTools arc{"arc", "arc"};
  static const MethodTools lzh{"lha", ""};
  static const MethodTools zip{"unzip", "zip"};
  static const MethodTools zoo{"zoo", "zoo"};
  switch (method) {
    case ArchiveMethod::kArc: return arc;
    case ArchiveMethod::kLzh: return lzh;
    case ArchiveMethod::kZip: return zip;
    case ArchiveMethod::kZoo: return zoo;
  }
  return zip;
}

// The tool's listing command and the layout it prints.
std::vector<std::string> ListArguments(ArchiveMethod method, bool verbose, ListingFormat& format) {
  // The format must be set together with the arguments, since ReadListing parses the output by it;
  // a verbose listing read as a short one would be taken apart wrongly.
  switch (method) {
    case ArchiveMethod::kArc: format = ListingFormat::kArc; return {verbose ? "v" : "l"};
    case ArchiveMethod::kLzh:
      format = verbose ? ListingFormat::kLhaVerbose : ListingFormat::kLha;
      return {verbose ? "v" : "l"};
    case ArchiveMethod::kZip:
      format = verbose ? ListingFormat::kUnzipVerbose : ListingFormat::kUnzipShort;
      return {verbose ? "-v" : "-l"};
    // ZOO has one listing command here, so verbose changes nothing.
    case ArchiveMethod::kZoo: format = ListingFormat::kZoo; return {"l"};
  }
  return {};
}

// unzip reads member names as patterns: wildcard characters (and a leading
// "-", which it could take for an option) are put in brackets.
std::string UnzipLiteral(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // In brackets a pattern character stands for itself: -A[1].TXT becomes [-]A[[]1].TXT. A "-"
    // further on needs no brackets, since only a leading one can look like an option.
    if (c == '*' || c == '?' || c == '[' || (i == 0 && c == '-')) {
      out += '[';
      out += c;
      out += ']';
    } else {
      out += c;
    }
  }
  return out;
}

// A directory inside another that is removed with all it holds.
class Staging {
 public:
  explicit Staging(const std::string& parent) {
    // mkdtemp writes the final name into pattern itself, so pattern is the path afterwards. When
    // it fails, path_ stays empty, ok() is false and the destructor removes nothing.
    std::string pattern = StagingTemplate(parent);
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~Staging() {
    if (path_.empty()) return;
    std::error_code ec;
    // The error code form keeps a failed removal from throwing out of the destructor. Links inside
    // are removed as links, and what they point to stays.
    fs::remove_all(path_, ec);
  }
  Staging(const Staging&) = delete;
  Staging& operator=(const Staging&) = delete;
  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Puts a file into the staging directory under name: a hard link when the
// file system allows one, else a copy.
bool Stage(const std::string& hostPath, const Staging& staging, const std::string& name) {
  const std::string target = staging.path() + "/" + name;
  if (link(hostPath.c_str(), target.c_str()) == 0) return true;
  // With an error code a failed copy returns false instead of throwing, so that Add can show its
  // own message.
  std::error_code ec;
  fs::copy_file(hostPath, target, fs::copy_options::overwrite_existing, ec);
  return !ec;
}

}  // namespace

std::string_view HostToolSharingName(std::string_view program) {
  return SameDosName(program, "ZOO") ? "zoo" : "";
}

// Only a reference to files is kept, so the DosFiles object must outlive this one.
HostArchivers::HostArchivers(const DosFiles& files, ArchiverSettings settings, OutputLines show)
    : files_(files), settings_(std::move(settings)), show_(std::move(show)) {
  // An empty show becomes a function that does nothing, so Message can call it without a check.
  if (!show_) show_ = [](std::string_view) {};
}

void HostArchivers::Message(std::string_view text) const { show_(text); }

std::optional<std::string> HostArchivers::HostTool(std::string_view tool) const {
  // The current directory is part of the key because the lookup depends on it. The line feed keeps
  // the two parts apart. A tool that was not found is remembered as well, so one installed later
  // goes unnoticed by this object in the same directory.
  const std::string key = std::string(tool) + '\n' + files_.CurrentDirectory();
  auto known = foundTools_.find(key);
  if (known == foundTools_.end())
    known = foundTools_
                .emplace(key, FindExecutable(settings_.searchPath, tool, false,
                                             files_.CurrentDirectory()))
                .first;
  return known->second;
}

// Callers ask this before they look for the archive, so a missing tool is reported as an unknown
// command rather than as trouble with the archive. The message names the DOS program, not the host
// tool.
bool HostArchivers::ToolMissing(std::string_view program, std::string_view tool) const {
  if (HostTool(tool)) return false;
  Message("Bad command or file name: " + DosUpperCase(program));
  return true;
}

std::optional<ToolResult> HostArchivers::RunHostTool(std::string_view program,
                                                     std::string_view tool,
                                                     std::vector<std::string> arguments,
                                                     const std::string& directory,
                                                     std::function<bool()> keepGoing) {
  const auto path = HostTool(tool);
  if (!path) {
    Message("Bad command or file name: " + DosUpperCase(program));
    return std::nullopt;
  }
  ToolRun run;
  run.program = *path;
  run.arguments = std::move(arguments);
  run.directory = directory;
  // The captured output comes back in the result, where List can filter it and Forward can rewrite
  // it.
  run.capture = true;
  run.timeLimit = settings_.timeLimit;
  run.keepGoing = std::move(keepGoing);
  ToolResult result = RunTool(run, [this](std::string_view line) { Message(ConsoleLine(line)); });
  // A stop asked for by keepGoing is left out here, because it is not a time limit and Extract
  // gives its own message for it.
  if (result.status == kStatusKilled && !result.stopped)
    Message(DosUpperCase(program) + ": stopped after " +
            std::to_string(settings_.timeLimit.count() / 1000) + " seconds");
  return result;
}

void HostArchivers::Forward(const std::string& output, const std::string& hostPath,
                            const std::string& dosName, const OutputLines& out) const {
  // The output is split into lines before the path is replaced, and each line is converted by
  // ConsoleLine only afterwards, so the search runs on the text as the tool wrote it.
  LineSplitter lines;
  const OutputLines send = [&](std::string_view line) {
    std::string text(line);
    // The search goes on behind the name just put in, so a DOS name that happened to contain the
    // host path could not be replaced again without end. An empty hostPath would match everywhere
    // and is skipped.
    for (auto at = text.find(hostPath); !hostPath.empty() && at != std::string::npos;
         at = text.find(hostPath, at + dosName.size()))
      text.replace(at, hostPath.size(), dosName);
    out(ConsoleLine(text));
  };
  lines.Feed(output, send);
  lines.Finish(send);
}

int HostArchivers::List(std::string_view program, ArchiveMethod method,
                        std::string_view archiveName, const std::vector<std::string>& patterns,
                        bool verbose, const OutputLines& out) {
  // Own code comes before the ToolMissing test, which would otherwise refuse ZOO and LZH archives
  // on a host without their tools.
  if (UsesOwnZoo(method)) return ListOwnZoo(files_, archiveName, patterns, out, show_);
  if (UsesOwnLzh(method)) return ListOwnLzh(files_, archiveName, patterns, verbose, out, show_);
  if (ToolMissing(program, ToolsOf(method).tool)) return kStatusNotFound;
  std::string path;
  if (!ArchiveHostPath(files_, method, archiveName, true, show_, path)) return 1;
  ListingFormat format;
  auto arguments = ListArguments(method, verbose, format);
  arguments.push_back(path);
  const auto result = RunHostTool(program, ToolsOf(method).tool, arguments, "");
  if (!result) return kStatusNotFound;
  const std::string dosArchive = ArchiveFileName(method, archiveName);
  const FilteredListing filtered = FilterListing(ReadListing(format, result->output), patterns);
  for (const auto& name : filtered.leftOut) Message(NotDosNameNotice(dosArchive, name));
  // The lines left after filtering are joined again because Forward takes whole output and splits
  // it itself.
  std::string kept;
  for (const auto& line : filtered.lines) kept += line + "\n";
  Forward(kept, path, dosArchive, out);
  // Names left out change the status only when the tool succeeded; a failing tool's status goes
  // back unchanged.
  if (result->status == 0 && !filtered.leftOut.empty()) return kStatusNamesLeftOut;
  return result->status;
}

int HostArchivers::Extract(std::string_view program, ArchiveMethod method,
                           std::string_view archiveName, std::string_view memberName,
                           const OutputLines& out) {
  if (UsesOwnZoo(method)) return ExtractOwnZoo(files_, archiveName, memberName, out, show_);
  if (UsesOwnLzh(method)) return ExtractOwnLzh(files_, archiveName, memberName, out, show_);
  const std::string_view tool = ToolsOf(method).tool;
  if (ToolMissing(program, tool)) return kStatusNotFound;
  std::string path;
  if (!ArchiveHostPath(files_, method, archiveName, true, show_, path)) return 1;
  const std::string dosArchive = ArchiveFileName(method, archiveName);

  // The members are found by the DOS rules and then named exactly, since
  // the tools' own patterns differ (and lha shows capitals in lower case).
  ListingFormat format;
  auto listArguments = ListArguments(method, false, format);
  listArguments.push_back(path);
  const auto listing = RunHostTool(program, tool, listArguments, "");
  if (!listing) return kStatusNotFound;
  // Matching uses the short listing, whatever kind the user may have seen, because only names and
  // sizes are needed here.
  const auto members =
      MatchingListedMembers(ReadListing(format, listing->output), {std::string(memberName)});
  if (members.empty()) {
    Message("No file " + DosUpperCase(memberName) + " in " + dosArchive);
    return 1;
  }
  // Nothing may come out larger than its listing line shows.
  std::uint64_t bound = 0;
  for (const auto& m : members) {
    // Without a size there would be no limit to hold the tool to, so one such member stops the
    // extraction before anything is unpacked.
    if (!m.size) {
      Message(DosUpperCase(BaseName(m.name)) + " in " + dosArchive + " shows no size");
      return 1;
    }
    // The limit for the whole run: members of 100 and 300 bytes give 400.
    bound += *m.size;
  }

  // Into an empty directory first: no tool finds a file to ask about, and
  // the files can then be given the names DOS would have given them.
  Staging staging(files_.CurrentDirectory());
  if (!staging.ok()) {
    Message("Cannot extract into the current directory");
    return 1;
  }
  std::vector<std::string> arguments;
  // The options also keep the staging directory flat and the tools from asking: unzip's -j and
  // lha's i ignore stored directories, while unzip's -o and lha's f overwrite without a question
  // when two members share a name.
  switch (method) {
    case ArchiveMethod::kArc: arguments = {"xo", path}; break;
    case ArchiveMethod::kLzh: arguments = {"xfi", path}; break;
    case ArchiveMethod::kZip: arguments = {"-o", "-j", path}; break;
    case ArchiveMethod::kZoo: arguments = {"x", path}; break;
  }
  for (const auto& m : members)
    arguments.push_back(method == ArchiveMethod::kZip ? UnzipLiteral(m.name) : m.name);
  // The staged files are watched while the tool writes them, so that a
  // member inflating past its size cannot fill the disk.
  const std::string& staged = staging.path();
  // Exactly the listed total still passes: with a limit of 400, 400 staged bytes go on and 401
  // stop the tool. This holds for the sum only; the loop below compares each file with its own
  // member.
  const auto result = RunHostTool(program, tool, arguments, staged,
                                  [&staged, bound] { return StagedBytes(staged) <= bound; });
  if (!result) return kStatusNotFound;
  Forward(result->output, path, dosArchive, out);
  // Returning here leaves the current directory untouched, and the staging directory goes with all
  // it holds.
  if (result->stopped) {
    Message(dosArchive + " holds more than its listing shows; nothing extracted");
    return 1;
  }

  // Only regular files are taken, each no larger than its member's size.
  std::vector<StagedEntry> taken;
  bool refused = false;
  for (const auto& entry : StagedEntries(staged)) {
    const std::string shown = DosUpperCase(entry.name) + " in " + dosArchive;
    if (!entry.regular) {
      Message(shown + " is not a regular file");
      refused = true;
      continue;
    }
    // Members of one name in different directories land as one file.
    std::optional<std::uint64_t> listedSize;
    // The largest size among members of one name counts, since any of them may be the file that
    // stayed: A/X.TXT with 100 bytes and B/X.TXT with 300 allow X.TXT 300.
    for (const auto& m : members)
      if (SameDosName(BaseName(m.name), entry.name))
        listedSize = std::max(*m.size, listedSize.value_or(0));
    if (!listedSize) {
      Message(DosUpperCase(entry.name) + " is not in the listing of " + dosArchive);
      refused = true;
    } else if (entry.size > *listedSize) {
      Message(shown + " is larger than its listing shows");
      refused = true;
    } else {
      taken.push_back(entry);
    }
  }
  // A tool that failed (a damaged member) leaves the directory as it was.
  if (result->status != 0) return result->status;
  int landed = 0;
  for (const auto& file : taken) {
    // For an exact request the name asked for wins over the tool's spelling: readme.txt lands as
    // README.TXT. With wildcards there is no single name to use, so each file keeps its own.
    const std::string name = DosUpperCase(
        HasWildcards(memberName) ? file.name : std::string(LastDosComponent(memberName)));
    std::string target;
    // rename replaces an existing file in one step. A failure skips only this file, and the others
    // are still moved.
    if (files_.Resolve(name, target) != 0 || rename(file.path.c_str(), target.c_str()) != 0) {
      Message("Cannot write " + name);
      continue;
    }
    ++landed;
  }
  // Files that passed the checks have landed by now even when another entry was refused; the
  // status 1 tells the caller that the set is not complete.
  if (refused) return 1;
  if (landed == 0) {
    Message("No file " + DosUpperCase(memberName) + " extracted from " + dosArchive);
    return 1;
  }
  return 0;
}

int HostArchivers::Add(std::string_view program, ArchiveMethod method, std::string_view archiveName,
                       const std::vector<std::string>& files, const OutputLines& out) {
  const std::string_view adder = ToolsOf(method).adder;
  // LZH is always written by our own code, even where lha is installed; ZOO only where zoo is
  // missing.
  const bool ownWriter = method == ArchiveMethod::kLzh || UsesOwnZoo(method);
  if (!ownWriter && ToolMissing(program, adder)) return kStatusNotFound;
  std::string path;
  if (!ArchiveHostPath(files_, method, archiveName, false, show_, path)) return 1;
  const std::string dosArchive = ArchiveFileName(method, archiveName);
  if (files.empty()) {
    Message("No files to add to " + dosArchive);
    return 1;
  }
  // Held until the new archive has replaced the old one, so that no run
  // renames a copy over members another added meanwhile.
  FileLock lock;
  const LockWait wait{settings_.lockWait, [&] { Message(LockWaitingText(dosArchive)); }};
  // Taken before the archive is read or its old permissions are looked up, and kept to the end of
  // the function, so the chmod after a tool's run is covered too.
  if (lock.Take(path, wait) != 0) {
    Message(LockBusyText(dosArchive, settings_.lockWait));
    return 1;
  }
  // Members are stored under the DOS names, without directories.
  std::vector<LzhInput> inputs;
  // All inputs are resolved before anything is written, so one missing file leaves the archive as
  // it was.
  for (const auto& file : files) {
    LzhInput input{DosUpperCase(LastDosComponent(file)), {}};
    if (files_.Resolve(file, input.hostPath) != 0 || !IsRegularHostFile(input.hostPath)) {
      Message("File not found: " + DosUpperCase(file));
      return 1;
    }
    inputs.push_back(std::move(input));
  }

  if (ownWriter) {
    // beforeReplace_ is passed on only here; an add done by a host tool never calls it.
    if (int rc = method == ArchiveMethod::kLzh ? AddToLzhArchive(path, inputs, beforeReplace_)
                                               : AddToZooArchive(path, inputs, beforeReplace_)) {
      Message("Cannot write " + dosArchive + " (error " + std::to_string(rc) + ")");
      return 1;
    }
    return 0;
  }

  // The tools store the names they are given: the files are linked into a
  // directory of their own under the names to store.
  Staging staging(files_.CurrentDirectory());
  if (!staging.ok()) {
    Message("Cannot write in the current directory");
    return 1;
  }
  std::vector<std::string> arguments;
  switch (method) {
    case ArchiveMethod::kArc: arguments = {"a", path}; break;
    // -j stores names without directories, so the "./" put before them below does not reach the
    // archive, and -nw keeps zip from reading wildcards in them.
    case ArchiveMethod::kZip: arguments = {"-q", "-j", "-nw", path}; break;
    // ZOO -add packs afterwards: a replaced member leaves no deleted entry.
    case ArchiveMethod::kZoo: arguments = {"aP:", path}; break;
    // LZH has returned above; the case only completes the switch.
    case ArchiveMethod::kLzh: break;
  }
  for (const auto& input : inputs) {
    if (!Stage(input.hostPath, staging, input.memberName)) {
      Message("Cannot read " + input.memberName);
      return 1;
    }
    // "./" keeps a name that starts with "-" from reading as an option.
    arguments.push_back(method == ArchiveMethod::kZip ? "./" + input.memberName : input.memberName);
  }
  struct stat before;
  // Looked up before the tool runs, because the tool may put a new file in the archive's place.
  const bool existed = stat(path.c_str(), &before) == 0;
  const auto result = RunHostTool(program, adder, arguments, staging.path());
  if (!result) return kStatusNotFound;
  Forward(result->output, path, dosArchive, out);
  // arc builds the archive in a private temporary file; the archive keeps
  // the permissions it had, or gets those of any new file.
  const mode_t mask = umask(0);
  // The mask can be read only by setting it, so the old one is put back at once.
  umask(mask);
  // An archive that had 0600 keeps 0600; a new one under a mask of 022 gets 0666 & ~022, which is
  // 0644.
  chmod(path.c_str(), existed ? before.st_mode & 07777 : 0666 & ~mask);
  return result->status;
}

bool HostArchivers::UsesOwnZoo(ArchiveMethod method) const {
  return method == ArchiveMethod::kZoo && !HostTool(ToolsOf(method).tool);
}

bool HostArchivers::UsesOwnLzh(ArchiveMethod method) const {
  return method == ArchiveMethod::kLzh && !HostTool(ToolsOf(method).tool);
}

// ArchiverCallFor supplies the DOS program for the method and task, so that messages name the same
// command a DOS user would have typed.
int HostArchivers::ListArchive(ArchiveMethod method, std::string_view archiveName,
                               std::string_view pattern, const OutputLines& out, bool verbose) {
  return List(ArchiverCallFor(method, ArchiveTask::kList).program, method, archiveName,
              {std::string(pattern)}, verbose, out);
}

int HostArchivers::ListArchive(ArchiveMethod method, std::string_view archiveName,
                               std::string_view pattern, std::string_view outputDosFile,
                               bool verbose) {
  if (outputDosFile.empty()) return ListArchive(method, archiveName, pattern, show_, verbose);
  std::string text;
  // The lines are collected in memory first, so the file is replaced in one go with the full
  // listing.
  const int status = ListArchive(
      method, archiveName, pattern,
      [&text](std::string_view line) {
        text.append(line);
        text += "\r\n";
      },
      verbose);
  // A missing tool leaves an older listing file alone. After any other status the file is written,
  // even when the listing failed, and a failed write turns the status into 1.
  if (status != kStatusNotFound && files_.ReplaceFile(outputDosFile, text) != 0) {
    Message("File creation error: " + DosUpperCase(outputDosFile));
    return 1;
  }
  return status;
}

int HostArchivers::ExtractFromArchive(ArchiveMethod method, std::string_view archiveName,
                                      std::string_view memberName, const OutputLines& out) {
  return Extract(ArchiverCallFor(method, ArchiveTask::kExtract).program, method, archiveName,
                 memberName, out);
}

int HostArchivers::ExtractFromArchive(ArchiveMethod method, std::string_view archiveName,
                                      std::string_view memberName) {
  return ExtractFromArchive(method, archiveName, memberName, show_);
}

int HostArchivers::AddToArchive(ArchiveMethod method, std::string_view archiveName,
                                const std::vector<std::string>& files, const OutputLines& out) {
  return Add(ArchiverCallFor(method, ArchiveTask::kAdd).program, method, archiveName, files, out);
}

int HostArchivers::AddToArchive(ArchiveMethod method, std::string_view archiveName,
                                const std::vector<std::string>& files) {
  return AddToArchive(method, archiveName, files, show_);
}

int HostArchivers::Run(const ArchiverRequest& request, std::string_view program,
                       const OutputLines& out) {
  switch (request.action) {
    case Action::kList:
    case Action::kVerboseList: {
      std::vector<std::string> patterns = request.names;
      // No names means every member, as does the "*.*" used for extraction below.
      if (patterns.empty()) patterns.push_back("*.*");
      return List(program, request.method, request.archive, patterns,
                  request.action == Action::kVerboseList, out);
    }
    case Action::kExtract: {
      if (request.names.empty())
        return Extract(program, request.method, request.archive, "*.*", out);
      int status = 0;
      // A failed name does not stop the ones after it. The last status other than 0 is returned:
      // 0, 1, 0 gives 1.
      for (const auto& name : request.names) {
        const int rc = Extract(program, request.method, request.archive, name, out);
        if (rc != 0) status = rc;
      }
      return status;
    }
    // An empty list of names is not widened to "*.*" here; Add reports it and returns 1.
    case Action::kAdd: return Add(program, request.method, request.archive, request.names, out);
    case Action::kUnsupported: break;
  }
  Message(DosUpperCase(program) + ": command " + request.command + " is not supported here");
  return 1;
}

}  // namespace orbidex
