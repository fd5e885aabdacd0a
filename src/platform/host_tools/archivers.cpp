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
#include "archives/zoo_archive.h"
#include "archives/zoo_listing.h"
#include "platform/errors.h"
#include "platform/host_files.h"

namespace orbidex {

namespace {

namespace fs = std::filesystem;

bool HasWildcards(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

// The host tool and its listing for each method.
struct MethodTools {
  std::string_view tool;   // lists and extracts (and adds, but for LZH)
  std::string_view adder;  // empty: our own writer (for ZOO also when zoo is missing)
  std::string_view listProgram, extractProgram, addProgram;  // DOS names for messages
};

const MethodTools& ToolsOf(ArchiveMethod method) {
  static const MethodTools arc{"arc", "arc", "PKARC", "PKXARC", "PKARC"};
  static const MethodTools lzh{"lha", "", "LHARC", "LHARC", "LHARC"};
  static const MethodTools zip{"unzip", "zip", "PKZIP", "PKUNZIP", "PKZIP"};
  static const MethodTools zoo{"zoo", "zoo", "ZOO", "ZOO", "ZOO"};
  switch (method) {
    case ArchiveMethod::Arc: return arc;
    case ArchiveMethod::Lzh: return lzh;
    case ArchiveMethod::Zip: return zip;
    case ArchiveMethod::Zoo: return zoo;
  }
  return zip;
}

// The tool's listing command and the layout it prints.
std::vector<std::string> ListArguments(ArchiveMethod method, bool verbose, ListingFormat& format) {
  switch (method) {
    case ArchiveMethod::Arc: format = ListingFormat::Arc; return {verbose ? "v" : "l"};
    case ArchiveMethod::Lzh:
      format = verbose ? ListingFormat::LhaVerbose : ListingFormat::Lha;
      return {verbose ? "v" : "l"};
    case ArchiveMethod::Zip:
      format = verbose ? ListingFormat::UnzipVerbose : ListingFormat::UnzipShort;
      return {verbose ? "-v" : "-l"};
    case ArchiveMethod::Zoo: format = ListingFormat::Zoo; return {"l"};
  }
  return {};
}

// unzip reads member names as patterns: wildcard characters (and a leading
// "-", which it could take for an option) are put in brackets.
std::string UnzipLiteral(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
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
    std::string pattern = parent;
    if (pattern.empty() || pattern.back() != '/') pattern += '/';
    pattern += ".orbidex-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~Staging() {
    if (path_.empty()) return;
    std::error_code ec;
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
  std::error_code ec;
  fs::copy_file(hostPath, target, fs::copy_options::overwrite_existing, ec);
  return !ec;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The command letters of a DOS program; option letters not listed (levels
// of compression, overwrite switches) leave the program's default action.
struct CommandLetters {
  std::string_view list, verbose, extract, add, unsupported;
};

using Action = ArchiverRequest::Action;

std::optional<Action> LetterAction(const CommandLetters& letters, char letter) {
  letter = DosLower(letter);
  if (letters.list.find(letter) != std::string_view::npos) return Action::List;
  if (letters.verbose.find(letter) != std::string_view::npos) return Action::VerboseList;
  if (letters.extract.find(letter) != std::string_view::npos) return Action::Extract;
  if (letters.add.find(letter) != std::string_view::npos) return Action::Add;
  if (letters.unsupported.find(letter) != std::string_view::npos) return Action::Unsupported;
  return std::nullopt;
}

struct PkProgram {
  std::string_view name;
  ArchiveMethod method;
  Action byDefault;
  CommandLetters letters;
  bool bareLetter;  // "PKARC a NAME FILES" as well as "PKARC -a NAME FILES"
};

constexpr PkProgram kPkPrograms[] = {
    {"PKARC", ArchiveMethod::Arc, Action::Add, {"l", "v", "xe", "au", "fmdp"}, true},
    {"PKXARC", ArchiveMethod::Arc, Action::Extract, {"l", "v", "", "", "tpc"}, false},
    {"PKZIP", ArchiveMethod::Zip, Action::Add, {"", "v", "", "au", "fmd"}, false},
    {"PKUNZIP", ArchiveMethod::Zip, Action::Extract, {"", "v", "", "", "tcp"}, false},
};

constexpr CommandLetters kLharcLetters{"l", "v", "ex", "au", "mfdtps"};

// ZOO's commands: a novice word after "-" (which may be cut short) or an
// expert letter with modifiers.
Action ZooAction(std::string_view word) {
  if (word.size() >= 2 && word[0] == '-') {
    const std::string w = DosUpperCase(word.substr(1));
    struct Novice {
      std::string_view word;
      Action action;
    };
    static constexpr Novice kNovice[] = {{"LIST", Action::List}, {"EXTRACT", Action::Extract},
                                         {"ADD", Action::Add},   {"UPDATE", Action::Add},
                                         {"X", Action::Extract}, {"V", Action::VerboseList}};
    for (const auto& n : kNovice)
      if (n.word.substr(0, w.size()) == w) return n.action;
    return Action::Unsupported;
  }
  if (word.empty()) return Action::Unsupported;
  // Expert commands are case-sensitive.
  const char c = word[0];
  if (c == 'l' || c == 'L') return Action::List;
  if (c == 'v' || c == 'V') return Action::VerboseList;
  if (c == 'x' || c == 'e') return Action::Extract;
  if (c == 'a' || c == 'u') return Action::Add;
  return Action::Unsupported;
}

}  // namespace

std::optional<ArchiveMethod> ArchiveMethodNamed(std::string_view name) {
  if (name == "ARC") return ArchiveMethod::Arc;
  if (name == "LZH") return ArchiveMethod::Lzh;
  if (name == "ZIP") return ArchiveMethod::Zip;
  if (name == "ZOO") return ArchiveMethod::Zoo;
  return std::nullopt;
}

std::string_view ArchiveExtension(ArchiveMethod method) {
  switch (method) {
    case ArchiveMethod::Arc: return ".ARC";
    case ArchiveMethod::Lzh: return ".LZH";
    case ArchiveMethod::Zip: return ".ZIP";
    case ArchiveMethod::Zoo: return ".ZOO";
  }
  return "";
}

std::string ArchiveFileName(ArchiveMethod method, std::string_view archiveName) {
  std::string name(archiveName);
  const auto last = LastDosComponent(archiveName);
  if (!last.empty() && last.find('.') == std::string_view::npos) name += ArchiveExtension(method);
  return name;
}

bool IsDosArchiver(std::string_view program) {
  for (std::string_view name : {"PKARC", "PKXARC", "LHARC", "PKZIP", "PKUNZIP", "ZOO"})
    if (SameDosName(program, name)) return true;
  return false;
}

std::string_view HostToolSharingName(std::string_view program) {
  return SameDosName(program, "ZOO") ? "zoo" : "";
}

std::optional<ArchiverRequest> ReadArchiverCommand(std::string_view program,
                                                   const std::vector<std::string>& arguments) {
  const std::string name = DosUpperCase(program);
  ArchiverRequest r;
  std::size_t next = 0;  // the first argument after the command
  if (name == "LHARC") {
    r.method = ArchiveMethod::Lzh;
    r.action = Action::List;
    // A one-letter first argument is a command only when what the command
    // needs follows it; otherwise it is the archive's name.
    if (arguments.size() >= 2 && arguments[0].size() == 1) {
      const auto a = LetterAction(kLharcLetters, arguments[0][0]);
      const bool needsFile = a == Action::Extract || a == Action::Add;
      if (a && arguments.size() >= (needsFile ? 3u : 2u)) {
        r.action = *a;
        r.command = arguments[0];
        next = 1;
      }
    }
  } else if (name == "ZOO") {
    r.method = ArchiveMethod::Zoo;
    if (arguments.empty()) return std::nullopt;
    r.action = ZooAction(arguments[0]);
    r.command = arguments[0];
    next = 1;
  } else {
    const PkProgram* pk = nullptr;
    for (const auto& p : kPkPrograms)
      if (p.name == name) pk = &p;
    if (!pk) return std::nullopt;
    r.method = pk->method;
    r.action = pk->byDefault;
    // Options come before the archive name; the first command among them
    // decides.
    bool decided = false;
    for (; next < arguments.size(); ++next) {
      const std::string& word = arguments[next];
      char letter;
      if (word.size() >= 2 && word[0] == '-')
        letter = word[1];
      else if (pk->bareLetter && next == 0 && word.size() == 1 && arguments.size() >= 2)
        letter = word[0];
      else
        break;
      const auto a = LetterAction(pk->letters, letter);
      if (a && !decided) {
        r.action = *a;
        r.command = word;
        decided = true;
      }
    }
  }
  if (next >= arguments.size()) return std::nullopt;
  r.archive = arguments[next];
  r.names.assign(arguments.begin() + static_cast<std::ptrdiff_t>(next) + 1, arguments.end());
  return r;
}

HostArchivers::HostArchivers(const DosFiles& files, ArchiverSettings settings, OutputLines show)
    : files_(files), settings_(std::move(settings)), show_(std::move(show)) {
  if (!show_) show_ = [](std::string_view) {};
}

void HostArchivers::Message(std::string_view text) const { show_(text); }

bool HostArchivers::ToolMissing(std::string_view program, std::string_view tool) const {
  if (FindExecutable(settings_.searchPath, tool, false, files_.CurrentDirectory())) return false;
  Message("Bad command or file name: " + DosUpperCase(program));
  return true;
}

std::optional<ToolResult> HostArchivers::RunHostTool(std::string_view program,
                                                     std::string_view tool,
                                                     std::vector<std::string> arguments,
                                                     const std::string& directory) {
  const auto path = FindExecutable(settings_.searchPath, tool, false, files_.CurrentDirectory());
  if (!path) {
    Message("Bad command or file name: " + DosUpperCase(program));
    return std::nullopt;
  }
  ToolRun run;
  run.program = *path;
  run.arguments = std::move(arguments);
  run.directory = directory;
  run.capture = true;
  run.timeLimit = settings_.timeLimit;
  ToolResult result = RunTool(run, [this](std::string_view line) { Message(ConsoleLine(line)); });
  if (result.status == kStatusKilled)
    Message(DosUpperCase(program) + ": stopped after " +
            std::to_string(settings_.timeLimit.count() / 1000) + " seconds");
  return result;
}

bool HostArchivers::ArchivePath(ArchiveMethod method, std::string_view archiveName, bool mustExist,
                                std::string& path) const {
  const std::string dosName = ArchiveFileName(method, archiveName);
  if (files_.Resolve(dosName, path) != 0) {
    Message("Path not found: " + dosName);
    return false;
  }
  // The tools run in directories of their own.
  std::error_code ec;
  const auto absolute = fs::absolute(path, ec);
  if (!ec) path = absolute.lexically_normal().string();
  if (mustExist && !IsRegularFile(path)) {
    Message("Archive not found: " + dosName);
    return false;
  }
  return true;
}

void HostArchivers::Forward(const std::string& output, const std::string& hostPath,
                            const std::string& dosName, const OutputLines& out) const {
  LineSplitter lines;
  const OutputLines send = [&](std::string_view line) {
    std::string text(line);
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
  if (UsesOwnZoo(method)) return ListOwnZoo(archiveName, patterns, out);
  if (ToolMissing(program, ToolsOf(method).tool)) return kStatusNotFound;
  std::string path;
  if (!ArchivePath(method, archiveName, true, path)) return 1;
  ListingFormat format;
  auto arguments = ListArguments(method, verbose, format);
  arguments.push_back(path);
  const auto result = RunHostTool(program, ToolsOf(method).tool, arguments, "");
  if (!result) return kStatusNotFound;
  std::string kept;
  for (const auto& line : FilterListing(ReadListing(format, result->output), patterns))
    kept += line + "\n";
  Forward(kept, path, ArchiveFileName(method, archiveName), out);
  return result->status;
}

int HostArchivers::Extract(std::string_view program, ArchiveMethod method,
                           std::string_view archiveName, std::string_view memberName,
                           const OutputLines& out) {
  if (UsesOwnZoo(method)) return ExtractOwnZoo(archiveName, memberName, out);
  const std::string_view tool = ToolsOf(method).tool;
  if (ToolMissing(program, tool)) return kStatusNotFound;
  std::string path;
  if (!ArchivePath(method, archiveName, true, path)) return 1;
  const std::string dosArchive = ArchiveFileName(method, archiveName);

  // The members are found by the DOS rules and then named exactly, since
  // the tools' own patterns differ (and lha shows capitals in lower case).
  ListingFormat format;
  auto listArguments = ListArguments(method, false, format);
  listArguments.push_back(path);
  const auto listing = RunHostTool(program, tool, listArguments, "");
  if (!listing) return kStatusNotFound;
  const auto members =
      MatchingMembers(ReadListing(format, listing->output), {std::string(memberName)});
  if (members.empty()) {
    Message("No file " + DosUpperCase(memberName) + " in " + dosArchive);
    return 1;
  }

  // Into an empty directory first: no tool finds a file to ask about, and
  // the files can then be given the names DOS would have given them.
  Staging staging(files_.CurrentDirectory());
  if (!staging.ok()) {
    Message("Cannot extract into the current directory");
    return 1;
  }
  std::vector<std::string> arguments;
  switch (method) {
    case ArchiveMethod::Arc: arguments = {"xo", path}; break;
    case ArchiveMethod::Lzh: arguments = {"xfi", path}; break;
    case ArchiveMethod::Zip: arguments = {"-o", "-j", path}; break;
    case ArchiveMethod::Zoo: arguments = {"x", path}; break;
  }
  for (const auto& m : members)
    arguments.push_back(method == ArchiveMethod::Zip ? UnzipLiteral(m) : m);
  const auto result = RunHostTool(program, tool, arguments, staging.path());
  if (!result) return kStatusNotFound;
  Forward(result->output, path, dosArchive, out);

  std::vector<fs::path> extracted;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(staging.path(), ec), end; !ec && it != end;
       it.increment(ec))
    if (it->is_regular_file(ec)) extracted.push_back(it->path());
  int landed = 0;
  for (const auto& file : extracted) {
    const std::string name =
        DosUpperCase(HasWildcards(memberName) ? file.filename().string()
                                              : std::string(LastDosComponent(memberName)));
    std::string target;
    if (files_.Resolve(name, target) != 0 || rename(file.c_str(), target.c_str()) != 0) {
      Message("Cannot write " + name);
      continue;
    }
    ++landed;
  }
  if (result->status != 0) return result->status;
  if (landed == 0) {
    Message("No file " + DosUpperCase(memberName) + " extracted from " + dosArchive);
    return 1;
  }
  return 0;
}

int HostArchivers::Add(std::string_view program, ArchiveMethod method, std::string_view archiveName,
                       const std::vector<std::string>& files, const OutputLines& out) {
  const std::string_view adder = ToolsOf(method).adder;
  const bool ownWriter = method == ArchiveMethod::Lzh || UsesOwnZoo(method);
  if (!ownWriter && ToolMissing(program, adder)) return kStatusNotFound;
  std::string path;
  if (!ArchivePath(method, archiveName, false, path)) return 1;
  const std::string dosArchive = ArchiveFileName(method, archiveName);
  if (files.empty()) {
    Message("No files to add to " + dosArchive);
    return 1;
  }
  // Members are stored under the DOS names, without directories.
  std::vector<LzhInput> inputs;
  for (const auto& file : files) {
    LzhInput input{DosUpperCase(LastDosComponent(file)), {}};
    if (files_.Resolve(file, input.hostPath) != 0 || !IsRegularFile(input.hostPath)) {
      Message("File not found: " + DosUpperCase(file));
      return 1;
    }
    inputs.push_back(std::move(input));
  }

  if (ownWriter) {
    if (int rc = method == ArchiveMethod::Lzh ? AddToLzhArchive(path, inputs)
                                              : AddToZooArchive(path, inputs)) {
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
    case ArchiveMethod::Arc: arguments = {"a", path}; break;
    case ArchiveMethod::Zip: arguments = {"-q", "-j", "-nw", path}; break;
    case ArchiveMethod::Zoo: arguments = {"a:", path}; break;
    case ArchiveMethod::Lzh: break;
  }
  for (const auto& input : inputs) {
    if (!Stage(input.hostPath, staging, input.memberName)) {
      Message("Cannot read " + input.memberName);
      return 1;
    }
    // "./" keeps a name that starts with "-" from reading as an option.
    arguments.push_back(method == ArchiveMethod::Zip ? "./" + input.memberName : input.memberName);
  }
  struct stat before;
  const bool existed = stat(path.c_str(), &before) == 0;
  const auto result = RunHostTool(program, adder, arguments, staging.path());
  if (!result) return kStatusNotFound;
  Forward(result->output, path, dosArchive, out);
  // arc builds the archive in a private temporary file; the archive keeps
  // the permissions it had, or gets those of any new file.
  const mode_t mask = umask(0);
  umask(mask);
  chmod(path.c_str(), existed ? before.st_mode & 07777 : 0666 & ~mask);
  return result->status;
}

bool HostArchivers::UsesOwnZoo(ArchiveMethod method) const {
  return method == ArchiveMethod::Zoo && !FindExecutable(settings_.searchPath, ToolsOf(method).tool,
                                                         false, files_.CurrentDirectory());
}

bool HostArchivers::ReadOwnZoo(const std::string& path, const std::string& dosArchive,
                               ZooDirectory& dir) const {
  // A FIFO or device under the archive's name must not hold the shell.
  int opened = -1;
  const bool regular = OpenRegularFile(path, opened) == 0;
  FileHandle fd(opened);
  struct stat st;
  if (!regular || fstat(fd.get(), &st) != 0) {
    Message("Cannot read " + dosArchive);
    return false;
  }
  dir = ReadZooDirectory(ReadFromFd(fd.get()), static_cast<std::uint64_t>(st.st_size));
  if (!dir.header)
    Message("ZOO: " + dosArchive + " is not a ZOO archive");
  else if (dir.error)
    Message("ZOO: " + dosArchive + " is damaged after " + std::to_string(dir.members.size()) +
            (dir.members.size() == 1 ? " entry" : " entries"));
  return dir.header;
}

int HostArchivers::ListOwnZoo(std::string_view archiveName,
                              const std::vector<std::string>& patterns, const OutputLines& out) {
  std::string path;
  if (!ArchivePath(ArchiveMethod::Zoo, archiveName, true, path)) return 1;
  const std::string dosArchive = ArchiveFileName(ArchiveMethod::Zoo, archiveName);
  ZooDirectory dir;
  if (!ReadOwnZoo(path, dosArchive, dir)) return 1;
  std::vector<ZooMemberInfo> shown;
  for (const auto& m : dir.members)
    if (!m.deleted && MatchesAny(patterns, m.name)) shown.push_back(m);
  for (const auto& line : ZooListing(dosArchive, shown)) out(ConsoleLine(line));
  return dir.error ? 1 : 0;
}

int HostArchivers::ExtractOwnZoo(std::string_view archiveName, std::string_view memberName,
                                 const OutputLines& out) {
  std::string path;
  if (!ArchivePath(ArchiveMethod::Zoo, archiveName, true, path)) return 1;
  const std::string dosArchive = ArchiveFileName(ArchiveMethod::Zoo, archiveName);
  ZooDirectory dir;
  if (!ReadOwnZoo(path, dosArchive, dir)) return 1;

  // Each name lands once, with the last live member of that name.
  const bool wildcards = HasWildcards(memberName);
  std::vector<std::pair<std::string, const ZooMemberInfo*>> chosen;
  for (const auto& m : dir.members) {
    if (m.deleted || !MatchesAny({std::string(memberName)}, m.name)) continue;
    const std::string name =
        DosUpperCase(wildcards ? BaseName(m.name) : LastDosComponent(memberName));
    auto same = std::find_if(chosen.begin(), chosen.end(),
                             [&name](const auto& c) { return c.first == name; });
    if (same != chosen.end())
      same->second = &m;
    else
      chosen.emplace_back(name, &m);
  }
  if (chosen.empty()) {
    Message("No file " + DosUpperCase(memberName) + " in " + dosArchive);
    return 1;
  }
  bool failed = dir.error != 0 && wildcards;  // members past the damage are lost to us
  for (const auto& [name, m] : chosen) {
    std::string target;
    if (m->method != 0) {
      Message(name + " in " + dosArchive + " is compressed; only stored members can be extracted");
      failed = true;
      continue;
    }
    if (name == "." || name == ".." || files_.Resolve(name, target) != 0 ||
        files_.IsDirectory(name)) {
      Message("Cannot write " + name);
      failed = true;
      continue;
    }
    const int rc = ExtractZooMember(path, *m, target);
    if (rc == err::kPathFileAccess)
      Message("ZOO: " + name + " in " + dosArchive + " is damaged");
    else if (rc != 0)
      Message("Cannot write " + name);
    else
      out(ConsoleLine(name + " -- extracted"));
    failed = failed || rc != 0;
  }
  return failed ? 1 : 0;
}

int HostArchivers::ListArchive(ArchiveMethod method, std::string_view archiveName,
                               std::string_view pattern, const OutputLines& out, bool verbose) {
  return List(ToolsOf(method).listProgram, method, archiveName, {std::string(pattern)}, verbose,
              out);
}

int HostArchivers::ListArchive(ArchiveMethod method, std::string_view archiveName,
                               std::string_view pattern, std::string_view outputDosFile,
                               bool verbose) {
  if (outputDosFile.empty()) return ListArchive(method, archiveName, pattern, show_, verbose);
  std::string text;
  const int status = ListArchive(
      method, archiveName, pattern,
      [&text](std::string_view line) {
        text.append(line);
        text += "\r\n";
      },
      verbose);
  if (status != kStatusNotFound && files_.ReplaceFile(outputDosFile, text) != 0) {
    Message("File creation error: " + DosUpperCase(outputDosFile));
    return 1;
  }
  return status;
}

int HostArchivers::ExtractFromArchive(ArchiveMethod method, std::string_view archiveName,
                                      std::string_view memberName, const OutputLines& out) {
  return Extract(ToolsOf(method).extractProgram, method, archiveName, memberName, out);
}

int HostArchivers::ExtractFromArchive(ArchiveMethod method, std::string_view archiveName,
                                      std::string_view memberName) {
  return ExtractFromArchive(method, archiveName, memberName, show_);
}

int HostArchivers::AddToArchive(ArchiveMethod method, std::string_view archiveName,
                                const std::vector<std::string>& files, const OutputLines& out) {
  return Add(ToolsOf(method).addProgram, method, archiveName, files, out);
}

int HostArchivers::AddToArchive(ArchiveMethod method, std::string_view archiveName,
                                const std::vector<std::string>& files) {
  return AddToArchive(method, archiveName, files, show_);
}

int HostArchivers::Run(const ArchiverRequest& request, std::string_view program,
                       const OutputLines& out) {
  switch (request.action) {
    case Action::List:
    case Action::VerboseList: {
      std::vector<std::string> patterns = request.names;
      if (patterns.empty()) patterns.push_back("*.*");
      return List(program, request.method, request.archive, patterns,
                  request.action == Action::VerboseList, out);
    }
    case Action::Extract: {
      if (request.names.empty())
        return Extract(program, request.method, request.archive, "*.*", out);
      int status = 0;
      for (const auto& name : request.names) {
        const int rc = Extract(program, request.method, request.archive, name, out);
        if (rc != 0) status = rc;
      }
      return status;
    }
    case Action::Add: return Add(program, request.method, request.archive, request.names, out);
    case Action::Unsupported: break;
  }
  Message(DosUpperCase(program) + ": command " + request.command + " is not supported here");
  return 1;
}

}  // namespace orbidex
