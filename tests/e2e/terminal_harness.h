// Runs a full-screen program in a pseudo-terminal and reads back what a
// terminal would show, through libvterm: text, colours, attributes and the
// cursor. Tests type keys as a terminal sends them and wait for the screen.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace orbidex::e2e {

using std::chrono::milliseconds;

inline constexpr milliseconds kDefaultTimeout{5000};

// Named keys, sent as an xterm sends them.
enum class Key {
  Up,
  Down,
  Right,
  Left,
  Home,
  End,
  PgUp,
  PgDn,
  Ins,
  Del,
  F1,
  F9,
  F10,
  Enter,
  Esc,
  Backspace
};

std::string_view KeySequence(Key key);

struct LaunchOptions {
  std::filesystem::path program;
  // Arguments after the program name, each passed as one argument, bytes
  // unchanged.
  std::vector<std::string> args;
  // Empty: the test's own current directory.
  std::filesystem::path workingDirectory;
  std::string term = "xterm-256color";
  // NAME=value entries added to (or replacing) the defaults: PATH and HOME
  // from the test, TERM, LANG and LC_ALL=C.UTF-8.
  std::vector<std::string> environment;
  int rows = 25;
  int columns = 80;
};

// One screen cell. Colours are DOS colour numbers (0-15) when the terminal
// received one of the 16 indexed colours, -1 for any other colour; the
// terminal's default colours read as 7 on 0 and are flagged.
struct Cell {
  char32_t glyph = U' ';
  int foreground = 7;
  int background = 0;
  bool defaultForeground = true;
  bool defaultBackground = true;
  bool bold = false;
  bool reverse = false;
  bool blink = false;
  bool underline = false;
};

struct Cursor {
  int row = 1;  // rows and columns count from 1
  int column = 1;
  bool visible = true;
};

struct ExitStatus {
  bool ended = false;   // false: still running when the wait gave up
  bool exited = false;  // ended through exit()
  int code = -1;        // its exit status
  int signal = 0;       // otherwise the signal that ended it
};

// The terminal's 16-colour index for a DOS colour number, and back (the two
// orders differ in blue/red and cyan/brown).
int DosColourFromAnsi(int ansi);

class TerminalSession;
using ScreenCondition = std::function<bool(const TerminalSession&)>;

class TerminalSession {
 public:
  explicit TerminalSession(LaunchOptions options);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  pid_t Pid() const { return pid_; }

  // Feeds what the program has written into the terminal, waiting up to
  // `wait` for the first bytes. Returns whether anything arrived.
  bool Pump(milliseconds wait = milliseconds{0});
  // Pumps until the condition holds. On timeout the test fails with `what`
  // and a dump of the screen, and false comes back.
  bool WaitFor(const ScreenCondition& condition, std::string_view what,
               milliseconds timeout = kDefaultTimeout);
  // Pumps until the program has been quiet for `quiet` (at most `limit`).
  void Settle(milliseconds quiet = milliseconds{150}, milliseconds limit = milliseconds{2000});
  // Pumps until the program ends and everything it wrote has been read. On
  // timeout the test fails and the status says it has not ended.
  ExitStatus WaitForExit(milliseconds timeout = kDefaultTimeout);
  bool Ended() const { return reaped_; }

  // Input, written as the terminal's keyboard would.
  void Send(std::string_view bytes);
  // A named key; ESC is followed by a pause so the program takes it alone.
  void Press(Key key);
  void SetEscPause(milliseconds pause) { escPause_ = pause; }

  // The pty's window size (the kernel signals SIGWINCH) and the terminal's.
  void Resize(int rows, int columns);
  void Signal(int signalNumber) const;

  // The screen. Rows and columns count from 1; texts are UTF-8, or code
  // page 437 bytes for comparing with "…"_cp texts.
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  std::string Row(int row) const;
  std::string Text(int row, int column, int length) const;
  std::string RowCp437(int row) const;
  std::string TextCp437(int row, int column, int length) const;
  Cell CellAt(int row, int column) const;
  char32_t Glyph(int row, int column) const { return CellAt(row, column).glyph; }
  int Foreground(int row, int column) const { return CellAt(row, column).foreground; }
  int Background(int row, int column) const { return CellAt(row, column).background; }
  Cursor CursorState() const;
  bool AltScreen() const { return altScreen_; }
  // Every row with its number; with colours, a hex map of the foreground and
  // background of each cell as well.
  std::string Dump(bool colours = false) const;

  // What the terminal has received since the start.
  std::uint64_t BytesReceived() const { return bytesReceived_; }
  int Bells() const { return bells_; }

 private:
  friend struct TerminalCallbacks;
  void Feed(const char* bytes, std::size_t length);
  bool ReadAvailable();
  bool Reap(bool block);
  void WriteAll(std::string_view bytes);

  int rows_;
  int columns_;
  int master_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  bool eof_ = false;
  int waitStatus_ = 0;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  bool altScreen_ = false;
  bool cursorVisible_ = true;
  int bells_ = 0;
  std::string pendingReply_;
  std::uint64_t bytesReceived_ = 0;
  milliseconds escPause_{150};
};

// Conditions for WaitFor.
ScreenCondition ShowsAt(int row, int column, std::string utf8);
ScreenCondition RowContains(int row, std::string utf8);
ScreenCondition ScreenContains(std::string utf8);

// A fresh copy of a package directory in a new temporary directory, removed
// again with the object, so a test never runs in the built package itself.
class TempPackageDir {
 public:
  // The package the build made.
  TempPackageDir();
  explicit TempPackageDir(const std::filesystem::path& source);
  ~TempPackageDir();
  TempPackageDir(const TempPackageDir&) = delete;
  TempPackageDir& operator=(const TempPackageDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The built package's directory.
std::filesystem::path BuiltPackageDir();

}  // namespace orbidex::e2e
