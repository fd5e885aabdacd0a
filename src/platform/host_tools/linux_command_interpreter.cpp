/*
 * Carries out one parsed command and returns its exit status. Run picks the way: the built-in copy
 * first, then archiver names, then a program looked up on the search path or by DOS path. The
 * built-in and the archiver adapter gather their lines in a string that Deliver sends on, while a
 * program writes redirected output straight into a temporary file that replaces the target
 * afterwards. Lookups are remembered in onPath_, which the const finders share.
 */
#include "platform/host_tools/linux_command_interpreter.h"
#include "platform/dos_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/errors.h"
#include "platform/temporary_names.h"

namespace orbidex {

namespace {

// A separator or drive colon anywhere makes it a path, so "C:EDIT" is resolved as a DOS name while
// "EDIT.EXE" goes to the search path.
bool IsDosPath(std::string_view program) {
  return program.find_first_of("\\/:") != std::string_view::npos;
}

// Only these three switches are dropped, in either case; a word such as "/Y" stays and counts as a
// file name.
bool IsCopySwitch(std::string_view word) {
  return word.size() == 2 && word[0] == '/' &&
         (DosUpper(word[1]) == 'A' || DosUpper(word[1]) == 'B' || DosUpper(word[1]) == 'V');
}

// COPY's answer to a failed copy, as DOS worded it.
std::string_view CopyFailure(int error) {
  switch (error) {
    case err::kFileNotFound: return "File not found";
    case err::kPathNotFound: return "Path not found";
    case err::kPermissionDenied: return "Access denied";
    case err::kDiskFull: return "Insufficient disk space";
    default: return "File creation error";
  }
}

// A descriptor for redirected output, written beside the target and renamed
// over it when the program has ended.
class OutputBeside {
 public:
  // The temporary file shares the target's directory because rename cannot cross file systems. For
  // "/a/b.txt" the last slash is at 2, giving "/a/" and "b.txt".
  explicit OutputBeside(const std::string& target) : target_(target) {
    const auto slash = target.rfind('/');
    temp_ = BesideTemplate(slash == std::string::npos ? std::string() : target.substr(0, slash + 1),
                           slash == std::string::npos ? target : target.substr(slash + 1));
    // mkostemp writes the chosen name back into temp_, which Commit and the destructor rely on.
    fd_ = mkostemp(temp_.data(), O_CLOEXEC);
    if (fd_ >= 0) {
      // The mask can only be read by setting it, so it is put back at once. mkostemp creates the
      // file with mode 0600; a mask of 022 turns that into the usual 0644.
      const mode_t mask = umask(0);
      umask(mask);
      fchmod(fd_, 0666 & ~mask);
    }
  }
  // Unless Commit succeeded, the temporary file is removed and the target keeps its old content.
  ~OutputBeside() {
    if (fd_ >= 0) close(fd_);
    if (!done_) unlink(temp_.c_str());
  }
  OutputBeside(const OutputBeside&) = delete;
  OutputBeside& operator=(const OutputBeside&) = delete;
  int fd() const { return fd_; }
  // Closes before renaming, since a write error may only show at close. Setting fd_ to -1 keeps
  // the destructor from closing the number a second time.
  bool Commit() {
    const bool closed = close(fd_) == 0;
    fd_ = -1;
    done_ = closed && rename(temp_.c_str(), target_.c_str()) == 0;
    return done_;
  }

 private:
  std::string target_;
  std::string temp_;
  int fd_ = -1;
  bool done_ = false;
};

}  // namespace

// Without PATH the search path stays empty, which FindExecutable takes as one empty entry: the
// current directory.
CommandSettings HostCommandSettings() {
  CommandSettings settings;
  if (const char* path = std::getenv("PATH")) settings.searchPath = path;
  return settings;
}

// The console is held by reference and must outlive the returned function.
OutputLines ConsoleOutput(Console& console) {
  return [&console](std::string_view line) { console.WriteLine(line); };
}

// The archivers are built from the members, as the parameters have been moved from by then. This
// needs console_ and settings_ to stay declared before archivers_.
LinuxCommandInterpreter::LinuxCommandInterpreter(const DosFiles& files, OutputLines console,
                                                 CommandSettings settings)
    : files_(files),
      console_(std::move(console)),
      settings_(std::move(settings)),
      archivers_(files,
                 ArchiverSettings{settings_.searchPath, settings_.timeLimit, settings_.lockWait},
                 console_) {
  // An empty function is replaced by one that drops its lines, so Say and Deliver can call
  // console_ unchecked.
  if (!console_) console_ = [](std::string_view) {};
}

void LinuxCommandInterpreter::Say(std::string_view line) const { console_(line); }

int LinuxCommandInterpreter::Run(const Command& command) {
  if (command.program.empty()) return 0;
  if (DosUpperCase(command.program) == "COPY") {
    std::string text;
    const int status = Copy(command, [&text](std::string_view line) {
      text.append(line);
      text += "\r\n";
    });
    // Delivered even after a failed copy, so its messages reach the redirected file too. The
    // copy's own status wins: 1 and 0 give 1, and so do 0 and 1.
    const int delivered = Deliver(command, text);
    return status != 0 ? status : delivered;
  }
  if (IsDosArchiver(command.program)) return RunArchiver(command);
  const auto path = FindProgram(command.program);
  if (!path) {
    Say("Bad command or file name: " + command.program);
    return kStatusNotFound;
  }
  return RunProgram(*path, command);
}

int LinuxCommandInterpreter::Deliver(const Command& command, const std::string& text) {
  if (command.outputFile.empty()) {
    LineSplitter lines;
    lines.Feed(text, console_);
    lines.Finish(console_);
    return 0;
  }
  if (files_.ReplaceFile(command.outputFile, text) != 0) {
    Say("File creation error: " + command.outputFile);
    return 1;
  }
  return 0;
}

// Reports through out instead of the console, so that Run can redirect the messages. Returns 0 or
// 1, the DOS error itself being turned into text.
int LinuxCommandInterpreter::Copy(const Command& command, const OutputLines& out) {
  std::vector<std::string> names;
  for (const auto& a : command.arguments)
    if (!IsCopySwitch(a)) names.push_back(a);
  if (names.empty()) {
    out("Required parameter missing");
    return 1;
  }
  if (names.size() > 2) {
    out("Too many parameters");
    return 1;
  }
  const std::string& from = names[0];
  // Without a target, or into a directory, the copy keeps the source's name.
  std::string to = names.size() == 2 ? names[1] : std::string(LastDosComponent(from));
  // COPY X.TXT B:\DIR thus becomes a copy to B:\DIR\X.TXT when B:\DIR is a directory.
  if (files_.IsDirectory(to)) to += "\\" + std::string(LastDosComponent(from));

  std::string fromPath;
  std::string toPath;
  int rc = files_.Resolve(from, fromPath);
  // Host paths are compared, so two spellings of one file are caught, as is COPY X.TXT alone in
  // the current directory. A target that does not resolve is left for files_.Copy to report.
  if (rc == 0 && files_.Resolve(to, toPath) == 0 && fromPath == toPath) {
    out("File cannot be copied onto itself");
    out("        0 file(s) copied");
    return 1;
  }
  if (rc == 0) rc = files_.Copy(from, to);
  if (rc != 0) {
    // Names the source only when the file was not found; the other errors show the target.
    out(std::string(CopyFailure(rc)) + " - " + DosUpperCase(rc == err::kFileNotFound ? from : to));
    out("        0 file(s) copied");
    return 1;
  }
  out("        1 file(s) copied");
  return 0;
}

int LinuxCommandInterpreter::RunArchiver(const Command& command) {
  // A program of the DOS archiver's name comes first, as it would on DOS.
  // The host tool that shares the name (zoo) is the adapter's own and gets
  // the translated arguments instead.
  if (const auto path = FindOnPath(command.program, HostToolSharingName(command.program)))
    return RunProgram(*path, command);
  // Reached only when no program of that name was found, so a missing archive name is reported for
  // translated commands alone.
  const auto request = ReadArchiverCommand(command.program, command.arguments);
  if (!request) {
    Say(DosUpperCase(command.program) + ": no archive name given");
    return 1;
  }
  std::string text;
  const int status = archivers_.Run(*request, command.program, [&text](std::string_view line) {
    text.append(line);
    text += "\r\n";
  });
  // A program that was never found leaves no output file behind.
  if (status == kStatusNotFound) return status;
  const int delivered = Deliver(command, text);
  return status != 0 ? status : delivered;
}

// Tries the name as typed, then without its extension: "LIST.EXE" also finds "LIST". The length
// test keeps a bare ".EXE" from becoming an empty name.
std::optional<std::string> LinuxCommandInterpreter::FindProgram(const std::string& program) const {
  std::vector<std::string> names{program};
  const std::string upper = DosUpperCase(program);
  if (upper.size() > 4 && (upper.ends_with(".EXE") || upper.ends_with(".COM")))
    names.push_back(program.substr(0, program.size() - 4));
  for (const auto& name : names) {
    if (IsDosPath(name)) {
      std::string path;
      // Directories are ruled out separately because X_OK on a directory means it may be searched.
      if (files_.Resolve(name, path) == 0 && access(path.c_str(), X_OK) == 0 &&
          !files_.IsDirectory(name))
        return path;
    } else if (auto path = FindOnPath(name, {})) {
      return path;
    }
  }
  return std::nullopt;
}

std::optional<std::string> LinuxCommandInterpreter::FindOnPath(std::string_view name,
                                                               std::string_view skip) const {
  // The current directory belongs to the key because empty search path entries stand for it.
  // Misses are stored as well, as nullopt.
  const std::string key =
      std::string(name) + '\n' + std::string(skip) + '\n' + files_.CurrentDirectory();
  auto known = onPath_.find(key);
  if (known == onPath_.end())
    known = onPath_
                .emplace(key, FindExecutable(settings_.searchPath, name, true,
                                             files_.CurrentDirectory(), skip))
                .first;
  return known->second;
}

int LinuxCommandInterpreter::RunProgram(const std::string& path, const Command& command) {
  ToolRun run;
  run.program = path;
  run.arguments = command.arguments;
  run.directory = files_.CurrentDirectory();
  run.timeLimit = settings_.timeLimit;
  std::optional<OutputBeside> output;
  if (!command.outputFile.empty()) {
    std::string target;
    // The output file is opened before the program starts, so a target that cannot be written
    // keeps the program from running at all.
    if (files_.Resolve(command.outputFile, target) == 0) output.emplace(target);
    if (!output || output->fd() < 0) {
      Say("File creation error: " + command.outputFile);
      return 1;
    }
    run.outputFd = output->fd();
  }
  // Receives standard error, and standard output too unless it was redirected.
  const ToolResult result = RunTool(run, [this](std::string_view line) { Say(ConsoleLine(line)); });
  if (result.status == kStatusKilled)
    Say(DosUpperCase(command.program) + ": stopped after " +
        std::to_string(settings_.timeLimit.count() / 1000) + " seconds");
  if (!result.started) Say("Bad command or file name: " + command.program);
  // The file is put in place even when the program returned an error status, and that status is
  // then kept over a failed commit's 1.
  if (output && !output->Commit()) {
    Say("File creation error: " + command.outputFile);
    return result.status != 0 ? result.status : 1;
  }
  return result.status;
}

}  // namespace orbidex
