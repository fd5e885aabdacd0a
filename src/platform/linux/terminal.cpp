#include "platform/linux/terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/linux/palette_variable.h"
#include "platform/removed_on_signal.h"

// ncurses' macros clash with ordinary names.
#undef lines
#undef columns

namespace orbidex {

namespace {

// How long a lone ESC waits for the rest of a sequence.
constexpr std::int64_t kEscDelayMs = 40;

std::int64_t NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// What the signal handlers need, kept where they can reach it without
// allocating or locking.
struct SignalState {
  volatile sig_atomic_t active = 0;     // curses owns the terminal
  volatile sig_atomic_t suspended = 0;  // a child program has it
  int inFd = -1;
  int outFd = -1;
  termios shellModes{};
  termios programModes{};
  // The bytes that put the terminal back, double-buffered because a resize
  // rewrites them while a handler may be reading.
  char leave[2][256] = {};
  volatile sig_atomic_t leaveLength[2] = {0, 0};
  volatile sig_atomic_t leaveIndex = 0;
  char enter[128] = {};
  std::size_t enterLength = 0;
  int wakeRead = -1;
  int wakeWrite = -1;
};

SignalState g;
Terminal* g_active = nullptr;

constexpr std::array<int, 3> kEndSignals = {SIGTERM, SIGHUP, SIGINT};
constexpr std::array<int, 6> kCrashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT};
constexpr std::size_t kHandled = kEndSignals.size() + kCrashSignals.size() + 2;
std::array<int, kHandled> g_signals{};
std::array<struct sigaction, kHandled> g_previous{};

void WriteAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

// Async-signal-safe: puts the terminal back as it was before we started.
void LeaveFromSignal() {
  if (!g.active || g.suspended) return;
  const int i = g.leaveIndex;
  WriteAll(g.outFd, g.leave[i], static_cast<std::size_t>(g.leaveLength[i]));
  tcsetattr(g.inFd, TCSANOW, &g.shellModes);
}

void OnEndSignal(int sig) {
  // Ctrl+C while a child runs is meant for the child.
  if (g.suspended && sig == SIGINT) return;
  // What a job left half done (a planner taken out of its archive) goes
  // with us.
  RemoveListedFiles();
  LeaveFromSignal();
  _exit(128 + sig);
}

void OnCrashSignal(int sig) {
  if (g.suspended && sig == SIGQUIT) return;
  LeaveFromSignal();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(sig, &fallback, nullptr);
  raise(sig);
}

void Wake(char why) {
  if (g.wakeWrite >= 0) {
    [[maybe_unused]] const ssize_t w = write(g.wakeWrite, &why, 1);
  }
}

void OnResize(int) {
  const int saved = errno;
  Wake('W');
  errno = saved;
}

// Job control: give the terminal back while stopped, take it again after.
void OnStop(int) {
  const int saved = errno;
  const bool ours = g.active && !g.suspended;
  LeaveFromSignal();
  struct sigaction fallback {
  }, mine{};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(SIGTSTP, &fallback, &mine);
  sigset_t stop, old;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, &old);
  raise(SIGTSTP);  // stopped here until continued
  sigprocmask(SIG_SETMASK, &old, nullptr);
  sigaction(SIGTSTP, &mine, nullptr);
  if (ours) {
    tcsetattr(g.inFd, TCSANOW, &g.programModes);
    WriteAll(g.outFd, g.enter, g.enterLength);
    Wake('C');
  }
  errno = saved;
}

void Install(std::size_t slot, int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  g_signals[slot] = sig;
  sigaction(sig, &action, &g_previous[slot]);
}

// Installed before curses starts, so that it leaves these signals to us.
void InstallHandlers() {
  std::size_t slot = 0;
  for (int sig : kEndSignals) Install(slot++, sig, OnEndSignal, 0);
  for (int sig : kCrashSignals) Install(slot++, sig, OnCrashSignal, SA_NODEFER);
  Install(slot++, SIGWINCH, OnResize, SA_RESTART);
  Install(slot++, SIGTSTP, OnStop, SA_RESTART);
}

void RestoreHandlers() {
  for (std::size_t i = 0; i < kHandled; ++i)
    if (g_signals[i] != 0) sigaction(g_signals[i], &g_previous[i], nullptr);
  g_signals.fill(0);
}

// A terminfo string without its padding marks ("$<5>"), for writing
// straight to the terminal.
std::string WithoutPadding(const char* text) {
  std::string out;
  if (text == nullptr) return out;
  for (const char* p = text; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      if (const char* end = std::strchr(p, '>')) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

const char* RawCapability(const char* name) {
  const char* cap = tigetstr(name);
  return cap == reinterpret_cast<const char*>(-1) ? nullptr : cap;
}

std::string Capability(const char* name) { return WithoutPadding(RawCapability(name)); }

// The sequence endwin would send: attributes off, cursor to the last row and
// visible, the normal screen back. CAN first ends a sequence cut short.
void BuildLeaveSequence(int rows) {
  std::string leave = "\x18";
  const std::string sgr0 = Capability("sgr0");
  leave += sgr0.empty() ? "\033[0m" : sgr0;
  if (const char* cup = RawCapability("cup"))
    leave += WithoutPadding(tiparm(cup, std::max(rows - 1, 0), 0));
  leave += Capability("cnorm");
  leave += Capability("rmcup");
  const int next = 1 - g.leaveIndex;
  const std::size_t n = std::min(leave.size(), sizeof g.leave[0]);
  std::memcpy(g.leave[next], leave.data(), n);
  g.leaveLength[next] = static_cast<sig_atomic_t>(n);
  g.leaveIndex = next;
}

void BuildEnterSequence() {
  const std::string enter = Capability("smcup");
  g.enterLength = std::min(enter.size(), sizeof g.enter);
  std::memcpy(g.enter, enter.data(), g.enterLength);
}

std::string Parametrised(const char* name, int a, int b = 0) {
  const char* cap = RawCapability(name);
  return cap ? WithoutPadding(tiparm(cap, a, b)) : std::string();
}

// An ANSI terminal takes a whole look in one SGR sequence; any other is
// told it with its own capabilities one after the other.
bool TakesAnsiLooks() {
  return Parametrised("setaf", 1) == "\033[31m" && Parametrised("setab", 1) == "\033[41m" &&
         (COLORS < 16 || Parametrised("setaf", 9) == "\033[91m");
}

TerminalCodes CodesOfThisTerminal() {
  TerminalCodes codes;
  codes.moveTo = [](int row, int column) { return Parametrised("cup", row, column); };
  if (TakesAnsiLooks()) {
    codes.look = AnsiLook;
  } else {
    codes.look = [sgr0 = Capability("sgr0"), bold = Capability("bold"),
                  blink = Capability("blink"), reverse = Capability("rev")](const CellStyle*,
                                                                 const CellStyle& s) {
      std::string out = sgr0;
      if (s.bold) out += bold;
      if (s.blink) out += blink;
      if (s.reverse) out += reverse;
      if (s.foreground >= 0) out += Parametrised("setaf", s.foreground);
      if (s.background >= 0) out += Parametrised("setab", s.background);
      return out;
    };
  }
  codes.clear = Capability("clear");
  codes.hideCursor = Capability("civis");
  codes.showCursor = Capability("cnorm");
  codes.strongCursor = Capability("cvvis");
  codes.lastCellScrolls = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  return codes;
}

[[noreturn]] void Fail(const std::string& message) {
  const std::string text = std::string(program_invocation_short_name) + ": " + message + "\n";
  WriteAll(STDERR_FILENO, text.data(), text.size());
  std::exit(1);
}

void ShutdownAtExit() {
  if (g_active != nullptr) g_active->Shutdown();
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

}  // namespace

Terminal::Terminal(int ttyFd) : startedMonochrome_(HandedOnPalette()) {
  if (g_active != nullptr) Fail("the terminal is already in use");
  if (ttyFd >= 0) {
    inFd_ = outFd_ = ttyFd;
  } else if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    inFd_ = STDIN_FILENO;
    outFd_ = STDOUT_FILENO;
  } else {
    ownedFd_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (ownedFd_ < 0) Fail("this program needs a terminal");
    inFd_ = outFd_ = ownedFd_;
  }
  if (!isatty(inFd_)) Fail("this program needs a terminal");
  Start();
}

Terminal::~Terminal() { Shutdown(); }

void Terminal::Start() {
  tcgetattr(inFd_, &g.shellModes);
  g.inFd = inFd_;
  g.outFd = outFd_;
  int wake[2];
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) Fail("cannot set up the terminal");
  g.wakeRead = wake[0];
  g.wakeWrite = wake[1];
  InstallHandlers();

  // Only the character type: numbers in files must not follow the locale.
  std::setlocale(LC_CTYPE, "");
  if (!LocaleIsUtf8()) std::setlocale(LC_CTYPE, "C.UTF-8");

  if (outFd_ == STDOUT_FILENO && inFd_ == STDIN_FILENO) {
    outFile_ = stdout;
    inFile_ = stdin;
  } else {
    outFile_ = fdopen(fcntl(outFd_, F_DUPFD_CLOEXEC, 3), "w");
    inFile_ = fdopen(fcntl(inFd_, F_DUPFD_CLOEXEC, 3), "r");
  }
  use_tioctl(TRUE);  // the window size of the tty wins over LINES and COLUMNS
  screen_ = outFile_ && inFile_ ? newterm(nullptr, outFile_, inFile_) : nullptr;
  if (screen_ == nullptr) {
    RestoreHandlers();
    const char* term = std::getenv("TERM");
    Fail(std::string("cannot use the terminal type \"") + (term ? term : "") + "\"");
  }
  set_term(screen_);
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);  // the key parser reads the bytes
  intrflush(stdscr, FALSE);
  typeahead(-1);  // never cut an update short to look at the keyboard
  scrollok(stdscr, FALSE);
  idlok(stdscr, TRUE);
  // All eight bits of a typed character.
  termios modes{};
  if (tcgetattr(inFd_, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(ISTRIP);
    modes.c_cflag = (modes.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS8;
    tcsetattr(inFd_, TCSANOW, &modes);
  }
  def_prog_mode();
  tcgetattr(inFd_, &g.programModes);

  if (has_colors() && start_color() == OK && COLORS >= 8) colours_ = COLORS >= 16 ? 16 : 8;
  // curses switches to the full-screen mode with its first update.
  wnoutrefresh(stdscr);
  doupdate();
  writer_.emplace(CodesOfThisTerminal());
  BuildLeaveSequence(LINES);
  BuildEnterSequence();
  tooSmall_ = LINES < kRows || COLS < kColumns;
  running_ = true;
  g_active = this;
  g.active = 1;
  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    std::atexit(ShutdownAtExit);
    atExitRegistered = true;
  }
  if (tooSmall_) ShowTooSmall();
}

void Terminal::Shutdown() {
  if (!running_) return;
  running_ = false;
  if (!isendwin()) {
    LeaveScreen();
    endwin();
  }
  g.active = 0;
  g.suspended = 0;
  delscreen(screen_);
  screen_ = nullptr;
  RestoreHandlers();
  close(g.wakeRead);
  close(g.wakeWrite);
  g.wakeRead = g.wakeWrite = -1;
  if (outFile_ != nullptr && outFile_ != stdout) std::fclose(outFile_);
  if (inFile_ != nullptr && inFile_ != stdin) std::fclose(inFile_);
  outFile_ = inFile_ = nullptr;
  if (ownedFd_ >= 0) close(ownedFd_);
  ownedFd_ = -1;
  g_active = nullptr;
}

void Terminal::ShowTooSmall() {
  LeaveScreen();
  werase(stdscr);
  wattrset(stdscr, A_NORMAL);
  const std::string first = "Orbidex needs a terminal of at least 80 x 25;";
  const std::string second =
      "this one is " + std::to_string(COLS) + " x " + std::to_string(LINES) + ".";
  // On one line when it fits, else broken after the semicolon.
  if (first.size() + 1 + second.size() <= static_cast<std::size_t>(COLS)) {
    mvwaddstr(stdscr, 0, 0, (first + " " + second).c_str());
  } else {
    mvwaddstr(stdscr, 0, 0, first.c_str());
    mvwaddstr(stdscr, 1, 0, second.c_str());
  }
  leaveok(stdscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
  curs_set(0);
  cursorMode_ = 0;
}

namespace {

// The keys that act while the size notice hides the screen: the colour and
// sound toggles, which show once the screen is back. Everything else would
// be acted on unseen.
bool TakenUnderNotice(const KeyEvent& key) { return key.text == KeyF9 || key.text == KeyF10; }

}  // namespace

void Terminal::DropKeysTypedUnderNotice() {
  pollfd fd = {inFd_, POLLIN, 0};
  while (poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN)) ReadInput();
  parser_.Flush();
  while (auto key = parser_.Next())
    if (TakenUnderNotice(*key)) keptKeys_.push_back(std::move(*key));
}

void Terminal::ApplyResize() {
  const bool wasSmall = tooSmall_;
  winsize size{};
  if (ioctl(outFd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resizeterm(size.ws_row, size.ws_col);
  BuildLeaveSequence(LINES);
  tooSmall_ = LINES < kRows || COLS < kColumns;
  // Keys still unread were typed while the notice showed.
  if (wasSmall && !tooSmall_) DropKeysTypedUnderNotice();
  // Whatever the terminal shows now is unknown: draw it all again. The
  // cursor may have been shown behind our back, so curses is told afresh.
  clearok(curscr, TRUE);
  werase(stdscr);
  if (writer_) writer_->Forget();
  if (tooSmall_)
    ShowTooSmall();
  else if (lastConsole_ != nullptr)
    lastConsole_->MarkAllDirty();
}

bool Terminal::HandleWakeups() {
  char buffer[64];
  bool woken = false;
  while (read(g.wakeRead, buffer, sizeof buffer) > 0) woken = true;
  if (!woken || suspended_) return false;
  ApplyResize();
  return true;
}

void Terminal::ShowMonochrome(bool monochrome) {
  HandOnPalette(monochrome);
  if (monochrome == monochrome_) return;
  monochrome_ = monochrome;
  repaint_ = true;
}

void Terminal::Present(Console& console) {
  if (!running_ || suspended_) return;
  lastConsole_ = &console;
  HandleWakeups();
  if (tooSmall_) return;
  if (repaint_) {
    console.MarkAllDirty();
    repaint_ = false;
  }

  const bool visible = console.CursorVisible();
  const int mode = !visible ? 0 : console.GetCursorShape() == CursorShape::kFullBlock ? 2 : 1;
  if (!console.AnyDirty() && writer_->Known() && mode == 0 && cursorMode_ == 0) return;
  WriteOut(writer_->Update(console, monochrome_ ? 0 : colours_, mode));
  cursorMode_ = mode;
  console.ClearDirty();
}

void Terminal::WriteOut(const std::string& bytes) {
  std::fflush(outFile_);
  WriteAll(outFd_, bytes.data(), bytes.size());
}

void Terminal::LeaveScreen() {
  if (!writer_) return;
  const int lastRow = std::max(LINES - 1, 0);
  WriteOut(writer_->Leave(lastRow));
  // curses, which did not see those bytes, learns where the cursor is.
  mvcur(lastRow, 0, lastRow, 0);
}

void Terminal::Bell() {
  if (running_ && !suspended_) beep();
}

void Terminal::Suspend() {
  if (!running_ || suspended_) return;
  LeaveScreen();
  def_prog_mode();
  endwin();
  suspended_ = true;
  g.suspended = 1;
}

void Terminal::Resume(Console& console) {
  lastConsole_ = &console;
  if (running_ && suspended_) {
    reset_prog_mode();
    suspended_ = false;
    g.suspended = 0;
    g.active = 1;
    parser_.Clear();
    keptKeys_.clear();
    // A resize while the child ran is taken in here, once.
    char buffer[64];
    while (read(g.wakeRead, buffer, sizeof buffer) > 0) {
    }
    ApplyResize();
    // curses takes the full-screen mode back with an update of its own.
    wnoutrefresh(stdscr);
    doupdate();
  }
  console.MarkAllDirty();
  Present(console);
}

void Terminal::PrepareForExec() {
  if (!running_ || suspended_) return;
  LeaveScreen();
  def_prog_mode();
  endwin();
  suspended_ = true;
  // Nothing left to restore should a signal come before the exec.
  g.active = 0;
}

void Terminal::TakeBack(Console& console) { Resume(console); }

void Terminal::ReadInput() {
  char buffer[256];
  const ssize_t n = read(inFd_, buffer, sizeof buffer);
  if (n > 0) {
    parser_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    lastInputMs_ = NowMs();
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // The terminal has gone away: end as a hang-up would.
  RemoveListedFiles();
  Shutdown();
  std::exit(128 + SIGHUP);
}

std::optional<KeyEvent> Terminal::NextKey(int timeoutMs) {
  if (!running_ || suspended_) return std::nullopt;
  const std::int64_t deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
  bool polled = false;
  for (;;) {
    if (!keptKeys_.empty()) {
      KeyEvent key = std::move(keptKeys_.front());
      keptKeys_.pop_front();
      return key;
    }
    if (auto key = parser_.Next()) {
      if (tooSmall_ && !TakenUnderNotice(*key)) continue;
      return key;
    }
    const std::int64_t now = NowMs();
    if (parser_.Holding() && now - lastInputMs_ >= kEscDelayMs) {
      parser_.Flush();
      continue;
    }
    if (polled && deadline >= 0 && now >= deadline) return std::nullopt;
    std::int64_t wait = deadline < 0 ? -1 : std::max<std::int64_t>(deadline - now, 0);
    if (parser_.Holding()) {
      const std::int64_t pause = std::max<std::int64_t>(lastInputMs_ + kEscDelayMs - now, 0);
      wait = wait < 0 ? pause : std::min(wait, pause);
    }
    pollfd fds[2] = {{inFd_, POLLIN, 0}, {g.wakeRead, POLLIN, 0}};
    const int ready = poll(fds, 2, static_cast<int>(wait));
    polled = true;
    if (ready < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    // A resize shows at once, even while the program only waits for a key.
    if ((fds[1].revents & POLLIN) && HandleWakeups() && lastConsole_ != nullptr)
      Present(*lastConsole_);
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) ReadInput();
  }
}

void Terminal::DiscardPending() {
  if (!running_ || suspended_) return;
  tcflush(inFd_, TCIFLUSH);
  pollfd fd = {inFd_, POLLIN, 0};
  char buffer[256];
  while (poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN)) {
    if (read(inFd_, buffer, sizeof buffer) <= 0) break;
  }
  parser_.Clear();
  keptKeys_.clear();
}

}  // namespace orbidex
