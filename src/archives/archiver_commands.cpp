/*
 * Translates both ways between archive tasks and DOS archiver command lines. ArchiverCommand
 * builds a command from a table of calls, while ReadArchiverCommand takes arguments apart into
 * method, action, archive and names by the command letters of each program. ArchiveHostPath finds
 * the host path behind an archive name, and ExtractFailureOfStatus sorts exit statuses. The tables
 * are constant, and no state is kept between calls.
 */
#include "archives/archiver_commands.h"

#include <filesystem>

#include "platform/dos_names.h"
#include "platform/host_files.h"

namespace orbidex {

namespace {

namespace fs = std::filesystem;

// Each method's archiver calls for listing, extracting and adding.
struct MethodCalls {
  ArchiveMethod method;
  ArchiverCall list, extract, add;
};

// An empty option stands for the program's default action. Read back by ReadArchiverCommand, the
// list calls of PKARC and PKZIP come out as kVerboseList, not kList.
constexpr MethodCalls kArchiverCalls[] = {
    {ArchiveMethod::kArc, {"PKARC", "-v"}, {"PKXARC", ""}, {"PKARC", "a"}},
    {ArchiveMethod::kLzh, {"LHARC", ""}, {"LHARC", "e"}, {"LHARC", "a"}},
    {ArchiveMethod::kZip, {"PKZIP", "-v"}, {"PKUNZIP", ""}, {"PKZIP", "-a"}},
    {ArchiveMethod::kZoo, {"ZOO", "-l"}, {"ZOO", "-e"}, {"ZOO", "-a"}},
};

// The command letters of a DOS program; option letters not listed (levels
// of compression, overwrite switches) leave the program's default action.
struct CommandLetters {
  std::string_view list, verbose, extract, add, unsupported;
};

using Action = ArchiverRequest::Action;

// The letter is lowered first, so the sets must hold lower-case letters. They are tried in this
// order, and a letter in two sets takes the earlier meaning. Nullopt marks an option to pass over,
// kUnsupported a letter that is a command all the same.
std::optional<Action> LetterAction(const CommandLetters& letters, char letter) {
  letter = DosLower(letter);
  if (letters.list.find(letter) != std::string_view::npos) return Action::kList;
  if (letters.verbose.find(letter) != std::string_view::npos) return Action::kVerboseList;
  if (letters.extract.find(letter) != std::string_view::npos) return Action::kExtract;
  if (letters.add.find(letter) != std::string_view::npos) return Action::kAdd;
  if (letters.unsupported.find(letter) != std::string_view::npos) return Action::kUnsupported;
  return std::nullopt;
}

struct PkProgram {
  std::string_view name;
  ArchiveMethod method;
  Action byDefault;
  CommandLetters letters;
  bool bareLetter;  // "PKARC a NAME FILES" as well as "PKARC -a NAME FILES"
};

// PKXARC and PKUNZIP have no extract letters because extracting is what they do unasked; "-e"
// finds no action there and the default stands.
constexpr PkProgram kPkPrograms[] = {
    {"PKARC", ArchiveMethod::kArc, Action::kAdd, {"l", "v", "xe", "au", "fmdp"}, true},
    {"PKXARC", ArchiveMethod::kArc, Action::kExtract, {"l", "v", "", "", "tpc"}, false},
    {"PKZIP", ArchiveMethod::kZip, Action::kAdd, {"", "v", "", "au", "fmd"}, false},
    {"PKUNZIP", ArchiveMethod::kZip, Action::kExtract, {"", "v", "", "", "tcp"}, false},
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
    // All six words start with different letters, so one letter is enough: "-E" and "-EXT" both
    // extract. A new word sharing a first letter would be decided by its place here. A typed word
    // longer than the entry, such as "-LISTS", does not match.
    static constexpr Novice kNovice[] = {{"LIST", Action::kList}, {"EXTRACT", Action::kExtract},
                                         {"ADD", Action::kAdd},   {"UPDATE", Action::kAdd},
                                         {"X", Action::kExtract}, {"V", Action::kVerboseList}};
    for (const auto& n : kNovice)
      if (n.word.substr(0, w.size()) == w) return n.action;
    return Action::kUnsupported;
  }
  if (word.empty()) return Action::kUnsupported;
  // Expert commands are case-sensitive.
  const char c = word[0];
  // The first letter alone decides and the modifiers behind it are not looked at. A lone "-" also
  // gets this far and ends as kUnsupported.
  if (c == 'l' || c == 'L') return Action::kList;
  if (c == 'v' || c == 'V') return Action::kVerboseList;
  if (c == 'x' || c == 'e') return Action::kExtract;
  if (c == 'a' || c == 'u') return Action::kAdd;
  return Action::kUnsupported;
}

}  // namespace

std::optional<ArchiveMethod> ArchiveMethodNamed(std::string_view name) {
  if (name == "ARC") return ArchiveMethod::kArc;
  if (name == "LZH") return ArchiveMethod::kLzh;
  if (name == "ZIP") return ArchiveMethod::kZip;
  if (name == "ZOO") return ArchiveMethod::kZoo;
  return std::nullopt;
}

std::string_view ArchiveExtension(ArchiveMethod method) {
  switch (method) {
    case ArchiveMethod::kArc: return ".ARC";
    case ArchiveMethod::kLzh: return ".LZH";
    case ArchiveMethod::kZip: return ".ZIP";
    case ArchiveMethod::kZoo: return ".ZOO";
  }
  return "";
}

std::string ArchiveFileName(ArchiveMethod method, std::string_view archiveName) {
  std::string name(archiveName);
  const auto last = LastDosComponent(archiveName);
  // An empty last component has no file name to extend, so the name stays as it is.
  if (!last.empty() && last.find('.') == std::string_view::npos) name += ArchiveExtension(method);
  return name;
}

ArchiverCall ArchiverCallFor(ArchiveMethod method, ArchiveTask task) {
  for (const MethodCalls& calls : kArchiverCalls) {
    if (calls.method != method) continue;
    switch (task) {
      case ArchiveTask::kList: return calls.list;
      case ArchiveTask::kExtract: return calls.extract;
      case ArchiveTask::kAdd: return calls.add;
    }
  }
  return {};
}

Command ArchiverCommand(ArchiveMethod method, ArchiveTask task, std::string_view archiveName,
                        std::string_view name, std::string_view outputFile) {
  const ArchiverCall call = ArchiverCallFor(method, task);
  Command command{std::string(call.program), {}, std::string(outputFile)};
  // An empty option passed on would be an argument of its own, standing where the archive name
  // belongs.
  if (!call.option.empty()) command.arguments.emplace_back(call.option);
  command.arguments.emplace_back(archiveName);
  command.arguments.emplace_back(name);
  return command;
}

bool IsDosArchiver(std::string_view program) {
  // These must be the names ReadArchiverCommand handles; a program added to kPkPrograms needs its
  // name here too.
  for (std::string_view name : {"PKARC", "PKXARC", "LHARC", "PKZIP", "PKUNZIP", "ZOO"})
    if (SameDosName(program, name)) return true;
  return false;
}

std::optional<ArchiverRequest> ReadArchiverCommand(std::string_view program,
                                                   const std::vector<std::string>& arguments) {
  // The comparisons below are exact, against upper-case names.
  const std::string name = DosUpperCase(program);
  ArchiverRequest r;
  std::size_t next = 0;  // the first argument after the command
  if (name == "LHARC") {
    r.method = ArchiveMethod::kLzh;
    r.action = Action::kList;
    // A one-letter first argument is a command only when what the command
    // needs follows it; otherwise it is the archive's name.
    if (arguments.size() >= 2 && arguments[0].size() == 1) {
      const auto a = LetterAction(kLharcLetters, arguments[0][0]);
      // When the letter is no command, a is empty and equals neither action; the test of a below
      // then turns it down.
      const bool needsFile = a == Action::kExtract || a == Action::kAdd;
      // "l NAME" passes with two arguments, "e NAME" does not. On failure next stays 0 and the
      // action kList, so the first argument is read as the archive.
      if (a && arguments.size() >= (needsFile ? 3u : 2u)) {
        r.action = *a;
        r.command = arguments[0];
        next = 1;
      }
    }
  } else if (name == "ZOO") {
    r.method = ArchiveMethod::kZoo;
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
    // Options without a meaning here are stepped over too, so that next ends on the archive name.
    // In "PKUNZIP -o -v NAME" the "-o" gives no action, "-v" decides, and next stops at 2.
    for (; next < arguments.size(); ++next) {
      const std::string& word = arguments[next];
      char letter;
      // A bare letter counts only as the first of at least two arguments, so "PKARC a" alone names
      // the archive a.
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
  // Reached with next at the end when there were only options or a command word.
  if (next >= arguments.size()) return std::nullopt;
  r.archive = arguments[next];
  // The names may be empty; only the archive is required here.
  r.names.assign(arguments.begin() + static_cast<std::ptrdiff_t>(next) + 1, arguments.end());
  return r;
}

bool ArchiveHostPath(const DosFiles& files, ArchiveMethod method, std::string_view archiveName,
                     bool mustExist, const OutputLines& say, std::string& path) {
  const std::string dosName = ArchiveFileName(method, archiveName);
  if (files.Resolve(dosName, path) != 0) {
    say("Path not found: " + dosName);
    return false;
  }
  // The tools run in directories of their own.
  std::error_code ec;
  const auto absolute = fs::absolute(path, ec);
  // If no absolute path can be made, the one Resolve gave is kept.
  if (!ec) path = absolute.lexically_normal().string();
  // By now path has been set, so a caller must go by the result and not by whether path is empty.
  if (mustExist && !IsRegularHostFile(path)) {
    say("Archive not found: " + dosName);
    return false;
  }
  return true;
}

ExtractFailure ExtractFailureOfStatus(int status) {
  // unzip: 2 and 3 errors in the archive, 51 data ending early.
  switch (status) {
    case kStatusUnknownMethod: return ExtractFailure::kUnknownMethod;
    case kStatusDamagedMember:
    case 3:
    case 51: return ExtractFailure::kDamaged;
    // Success (0) would land here as well, so the status should be that of an extraction that
    // failed.
    default: return ExtractFailure::kOther;
  }
}

}  // namespace orbidex
