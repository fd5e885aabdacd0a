/*
 * Runs a program on a pseudo-terminal and keeps a libvterm model of what it has drawn, so tests
 * can query cells, text, colours and the cursor. Output travels from Pump through ReadAvailable
 * and Feed into libvterm, whose callbacks update the session's flags and queue replies to the
 * program. No thread reads in the background: the model advances only while a waiting or writing
 * call pumps. End of output and end of the process are tracked separately, since either can be
 * noticed first. Temporary package copies give the program a directory of its own to run in.
 */
#include "terminal_harness.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/cp437.h"

namespace orbidex::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// A negative timeout would make poll wait without limit, so an expired wait becomes 0, a plain
// check.
int PollMs(milliseconds wait) { return wait.count() <= 0 ? 0 : static_cast<int>(wait.count()); }

// Code points in a UTF-8 text: the bytes that are not continuation bytes.
int GlyphCount(std::string_view utf8) {
  int n = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// Yields a DOS colour from 0 to 15, or -1 for direct RGB and for palette entries from 16 up.
// Defaults read as 7 on 0; only isDefault tells them from the same colours set explicitly.
int CellColour(const VTermColor& colour, bool foreground, bool& isDefault) {
  isDefault = foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour);
  if (isDefault) return foreground ? 7 : 0;
  if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16)
    return DosColourFromAnsi(colour.indexed.idx);
  return -1;
}

std::string EnvName(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// The child does not inherit the caller's whole environment, only PATH and HOME, so locale and
// terminal type do not vary with the machine running the tests.
std::vector<std::string> BuildEnvironment(const LaunchOptions& options) {
  const char* path = getenv("PATH");
  const char* home = getenv("HOME");
  std::vector<std::string> env = {
      std::string("PATH=") + (path ? path : "/usr/local/bin:/usr/bin:/bin"),
      std::string("HOME=") + (home ? home : "/"),
      "TERM=" + options.term,
      "LANG=C.UTF-8",
      "LC_ALL=C.UTF-8",
  };
  for (const std::string& extra : options.environment) {
    const std::string name = EnvName(extra);
    // Dropping the earlier entry first leaves one per name: an extra TERM=... replaces the one
    // built above, and the last of two equal extras wins.
    std::erase_if(env, [&](const std::string& e) { return EnvName(e) == name; });
    env.push_back(extra);
  }
  return env;
}

}  // namespace

// libvterm's C callbacks reach the session's private state through here.
struct TerminalCallbacks {
  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* session = static_cast<TerminalSession*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) session->cursorVisible_ = value->boolean != 0;
    if (prop == VTERM_PROP_ALTSCREEN) session->altScreen_ = value->boolean != 0;
    return 1;
  }
  static int Bell(void* user) {
    ++static_cast<TerminalSession*>(user)->bells_;
    return 1;
  }
  // Answers to the program's queries go back as the terminal would send
  // them; they are written after the current chunk has been parsed.
  static void Reply(const char* bytes, std::size_t length, void* user) {
    static_cast<TerminalSession*>(user)->pendingReply_.append(bytes, length);
  }
};

namespace {
// libvterm keeps the pointer to this table rather than a copy, so it must outlive every session;
// hence its static storage.
const VTermScreenCallbacks kScreenCallbacks = {
    .damage = nullptr,
    .moverect = nullptr,
    .movecursor = nullptr,
    .settermprop = &TerminalCallbacks::SetTermProp,
    .bell = &TerminalCallbacks::Bell,
    .resize = nullptr,
    .sb_pushline = nullptr,
    .sb_popline = nullptr,
};
}  // namespace

int DosColourFromAnsi(int ansi) {
  // ANSI and DOS order swap the red and blue bits, while the brightness bit 8 stays. ANSI 1
  // becomes 4, and ANSI 11 (3 + 8) becomes 6 + 8 = 14.
  static constexpr int kSwap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  if (ansi < 0 || ansi > 15) return -1;
  return kSwap[ansi & 7] + (ansi & 8);
}

std::string_view KeySequence(Key key) {
  switch (key) {
    case Key::Up: return "\x1b[A";
    case Key::Down: return "\x1b[B";
    case Key::Right: return "\x1b[C";
    case Key::Left: return "\x1b[D";
    case Key::Home: return "\x1b[H";
    case Key::End: return "\x1b[F";
    case Key::PgUp: return "\x1b[5~";
    case Key::PgDn: return "\x1b[6~";
    case Key::Ins: return "\x1b[2~";
    case Key::Del: return "\x1b[3~";
    case Key::F1: return "\x1bOP";
    case Key::F9: return "\x1b[20~";
    case Key::F10: return "\x1b[21~";
    case Key::Enter: return "\r";
    case Key::Esc: return "\x1b";
    case Key::Backspace: return "\x7f";
  }
  return "";
}

TerminalSession::TerminalSession(LaunchOptions options)
    : rows_(options.rows), columns_(options.columns) {
  vt_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  // The callbacks are installed before the reset below, so that property changes it reports reach
  // the session.
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  vterm_output_set_callback(vt_, &TerminalCallbacks::Reply, this);
  vterm_screen_reset(screen_, 1);
  vterm_screen_enable_altscreen(screen_, 1);

  // Everything the child needs is built before the fork.
  const std::string program = options.program.string();
  std::vector<std::string> argStore;
  argStore.push_back(program);
  for (const std::string& arg : options.args) argStore.push_back(arg);
  // These pointers aim into argStore's strings, so argStore must not change between here and
  // execve. The same holds for envp and envStore.
  std::vector<char*> argv;
  for (std::string& arg : argStore) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore = BuildEnvironment(options);
  std::vector<char*> envp;
  for (std::string& entry : envStore) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const std::string workDir = options.workingDirectory.string();

  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  // The size is handed over at creation, so the child's first size query is already right. The
  // child gets the terminal as its standard streams, which puts its start-up error messages on the
  // emulated screen and thus into Dump.
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (pid_ == 0) {
    if (!workDir.empty() && chdir(workDir.c_str()) != 0) {
      const char message[] = "terminal harness: cannot enter the working directory\r\n";
      (void)!write(STDERR_FILENO, message, sizeof message - 1);
      // _exit skips the exit handlers and stdio buffers copied from the parent, which must not run
      // or be flushed twice. 126 and 127 follow the shell's convention for commands that cannot be
      // run or found.
      _exit(126);
    }
    execve(argv[0], argv.data(), envp.data());
    const char message[] = "terminal harness: cannot start the program\r\n";
    (void)!write(STDERR_FILENO, message, sizeof message - 1);
    _exit(127);
  }
  // ReadAvailable reads until EAGAIN, so with a blocking descriptor it would hang once the output
  // is drained.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  // Keeps programs started by later sessions from holding this terminal open.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
}

TerminalSession::~TerminalSession() {
  // After reaping, the process number may belong to another process, so it must not be signalled
  // any more. Otherwise the kill is followed by a blocking wait, which leaves no zombie.
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    Reap(true);
  }
  if (master_ >= 0) close(master_);
  vterm_free(vt_);
}

void TerminalSession::Feed(const char* bytes, std::size_t length) {
  bytesReceived_ += length;
  vterm_input_write(vt_, bytes, length);
  if (pendingReply_.empty()) return;
  std::string reply;
  // The queue is emptied before writing, so the next chunk starts with a fresh one and no reply
  // goes out twice.
  reply.swap(pendingReply_);
  std::string_view rest = reply;
  while (!rest.empty()) {
    const ssize_t n = write(master_, rest.data(), rest.size());
    if (n > 0) {
      rest.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EAGAIN) {
      // The terminal's input queue is full; wait up to 100 ms for room, then try the rest again.
      pollfd p{master_, POLLOUT, 0};
      poll(&p, 1, 100);
    } else {
      break;
    }
  }
}

bool TerminalSession::ReadAvailable() {
  bool any = false;
  char buffer[65536];
  while (!eof_) {
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) {
      Feed(buffer, static_cast<std::size_t>(n));
      any = true;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      break;
    } else {
      // EIO (or 0): every holder of the terminal's other side has closed it.
      eof_ = true;
    }
  }
  return any;
}

bool TerminalSession::Pump(milliseconds wait) {
  if (eof_) {
    // A closed terminal would make poll return at once, so sleeping here keeps the callers' loops
    // from spinning until the process has ended.
    if (wait.count() > 0) std::this_thread::sleep_for(wait);
    return false;
  }
  // A hangup is reported without being asked for, so it too leads to ReadAvailable, which then
  // sets eof_.
  pollfd p{master_, POLLIN, 0};
  const int ready = poll(&p, 1, PollMs(wait));
  if (ready <= 0) return false;
  return ReadAvailable();
}

// The status can be collected from the system only once, so it is kept in waitStatus_ and later
// calls return early. True means the child has ended; without block, false means it has not been
// collected yet.
bool TerminalSession::Reap(bool block) {
  if (reaped_) return true;
  int status = 0;
  const pid_t r = waitpid(pid_, &status, block ? 0 : WNOHANG);
  if (r == pid_) {
    reaped_ = true;
    waitStatus_ = status;
  }
  return reaped_;
}

bool TerminalSession::WaitFor(const ScreenCondition& condition, std::string_view what,
                              milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    // Tested before the end and the deadline, so a screen that is already right passes even if the
    // program has ended or the timeout is 0.
    if (condition(*this)) return true;
    const auto now = Clock::now();
    // Both are required: a child that has ended may have left output unread, and that output may
    // still satisfy the condition.
    if (eof_ && Reap(false)) {
      ADD_FAILURE() << "the program ended (status " << waitStatus_ << ") before the screen showed "
                    << what << "\n"
                    << Dump();
      return false;
    }
    if (now >= deadline) {
      ADD_FAILURE() << "timed out after " << timeout.count() << " ms waiting for " << what << "\n"
                    << Dump();
      return false;
    }
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - now);
    // Short slices let the loop notice the program's end; with 30 ms left it waits 30, not 50.
    Pump(std::min(left, milliseconds{50}));
  }
}

// Each chunk of output restarts the quiet period. Reaching the limit is not recorded as a failure,
// so a caller that needs a certain screen must still check it.
void TerminalSession::Settle(milliseconds quiet, milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  auto lastOutput = Clock::now();
  while (Clock::now() < deadline && Clock::now() - lastOutput < quiet) {
    if (Pump(milliseconds{10})) lastOutput = Clock::now();
    if (eof_) return;
  }
}

ExitStatus TerminalSession::WaitForExit(milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!Reap(false)) {
    if (Clock::now() >= deadline) {
      ADD_FAILURE() << "the program was still running after " << timeout.count() << " ms\n"
                    << Dump();
      return {};
    }
    // Reading goes on during the wait, because a program blocked on a full terminal buffer would
    // never get to exit.
    Pump(milliseconds{20});
  }
  // The child is gone; read what it left in the terminal. A grandchild that
  // still holds the terminal does not keep us here for long.
  const auto drainEnd = Clock::now() + milliseconds{500};
  while (!eof_ && Clock::now() < drainEnd) Pump(milliseconds{20});

  ExitStatus status;
  status.ended = true;
  if (WIFEXITED(waitStatus_)) {
    status.exited = true;
    status.code = WEXITSTATUS(waitStatus_);
  } else if (WIFSIGNALED(waitStatus_)) {
    status.signal = WTERMSIG(waitStatus_);
  }
  return status;
}

void TerminalSession::WriteAll(std::string_view bytes) {
  while (!bytes.empty() && !eof_) {
    pollfd p{master_, POLLIN | POLLOUT, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    // Reading while we write keeps a program that is busy drawing from
    // blocking us both.
    if (p.revents & (POLLIN | POLLHUP)) ReadAvailable();
    if (p.revents & POLLOUT) {
      const ssize_t n = write(master_, bytes.data(), bytes.size());
      if (n > 0)
        bytes.remove_prefix(static_cast<std::size_t>(n));
      else if (n < 0 && errno != EAGAIN && errno != EINTR)
        return;
    }
  }
}

void TerminalSession::Send(std::string_view bytes) { WriteAll(bytes); }

void TerminalSession::Press(Key key) {
  Send(KeySequence(key));
  if (key != Key::Esc) return;
  const auto end = Clock::now() + escPause_;
  // A lone escape byte also begins the arrow and function key sequences, so the pause keeps the
  // next key from being taken as its continuation. The extra millisecond offsets truncation: 0.6
  // ms left would become a wait of 0 and the loop would spin.
  while (Clock::now() < end)
    Pump(std::chrono::duration_cast<milliseconds>(end - Clock::now()) + milliseconds{1});
}

void TerminalSession::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  // The model is resized before the ioctl, which signals the change to the program, so that the
  // redraw lands on a grid of the new size.
  vterm_set_size(vt_, rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

void TerminalSession::Signal(int signalNumber) const {
  if (pid_ > 0 && !reaped_) kill(pid_, signalNumber);
}

// Rows and columns count from 1 here and from 0 in libvterm, so 1,1 becomes 0,0. A position off
// the screen yields a default Cell instead of an error.
Cell TerminalSession::CellAt(int row, int column) const {
  Cell cell;
  VTermScreenCell raw{};
  const VTermPos pos{row - 1, column - 1};
  if (row < 1 || column < 1 || row > rows_ || column > columns_ ||
      !vterm_screen_get_cell(screen_, pos, &raw))
    return cell;
  // A cell never written holds 0 and reads as a blank, so padded texts match whether or not the
  // program drew the blanks. Combining marks after the first code point are dropped.
  cell.glyph = raw.chars[0] == 0 ? U' ' : static_cast<char32_t>(raw.chars[0]);
  cell.foreground = CellColour(raw.fg, true, cell.defaultForeground);
  cell.background = CellColour(raw.bg, false, cell.defaultBackground);
  cell.bold = raw.attrs.bold != 0;
  cell.reverse = raw.attrs.reverse != 0;
  cell.blink = raw.attrs.blink != 0;
  cell.underline = raw.attrs.underline != 0;
  return cell;
}

// The length counts columns, not bytes: one "»" is one column but two bytes of the result.
std::string TerminalSession::Text(int row, int column, int length) const {
  std::string out;
  for (int c = column; c < column + length; ++c) {
    const char32_t glyph = CellAt(row, c).glyph;
    // The right half of a double-width character holds no glyph of its own.
    if (glyph == static_cast<char32_t>(0xFFFFFFFF)) continue;
    AppendUtf8(out, glyph);
  }
  return out;
}

std::string TerminalSession::Row(int row) const { return Text(row, 1, columns_); }

std::string TerminalSession::TextCp437(int row, int column, int length) const {
  return Utf8ToCp437(Text(row, column, length));
}

std::string TerminalSession::RowCp437(int row) const { return TextCp437(row, 1, columns_); }

Cursor TerminalSession::CursorState() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return {pos.row + 1, pos.col + 1, cursorVisible_};
}

std::string TerminalSession::Dump(bool colours) const {
  std::ostringstream out;
  const Cursor cursor = CursorState();
  out << "screen " << rows_ << "x" << columns_ << (altScreen_ ? ", alternate" : ", normal")
      << ", cursor " << cursor.row << "," << cursor.column
      << (cursor.visible ? " visible" : " hidden") << "\n";
  // A colour without a DOS number prints as '-', and 12 prints as C, so each digit string has one
  // character per column.
  auto hex = [](int colour) { return colour < 0 ? '-' : "0123456789ABCDEF"[colour & 15]; };
  for (int r = 1; r <= rows_; ++r) {
    out << (r < 10 ? " " : "") << r << "|" << Row(r) << "|\n";
    if (!colours) continue;
    std::string fg, bg;
    for (int c = 1; c <= columns_; ++c) {
      const Cell cell = CellAt(r, c);
      fg += hex(cell.foreground);
      bg += hex(cell.background);
    }
    out << "fg|" << fg << "|\nbg|" << bg << "|\n";
  }
  return out.str();
}

ScreenCondition ShowsAt(int row, int column, std::string utf8) {
  // The length is the text's code points, which presumes one column for each. The condition holds
  // its own copy of the text, so it may outlive the caller's string.
  return [=](const TerminalSession& s) { return s.Text(row, column, GlyphCount(utf8)) == utf8; };
}

ScreenCondition RowContains(int row, std::string utf8) {
  return [=](const TerminalSession& s) { return s.Row(row).find(utf8) != std::string::npos; };
}

// Rows are searched one by one, so a text that wraps onto the next row is not found.
ScreenCondition ScreenContains(std::string utf8) {
  return [=](const TerminalSession& s) {
    for (int r = 1; r <= s.Rows(); ++r)
      if (s.Row(r).find(utf8) != std::string::npos) return true;
    return false;
  };
}

std::filesystem::path BuiltPackageDir() { return ORBIDEX_PACKAGE_DIR; }

TempPackageDir::TempPackageDir() : TempPackageDir(BuiltPackageDir()) {}

TempPackageDir::TempPackageDir(const std::filesystem::path& source) {
  std::string pattern = (std::filesystem::temp_directory_path() / "orbidex-e2e-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so pattern holds the real path only after this
  // call.
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
  path_ = pattern;
  // The target directory already exists, so the source's contents go straight into it, not into a
  // subdirectory.
  std::filesystem::copy(
      source, path_,
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
}

TempPackageDir::~TempPackageDir() {
  std::error_code ignored;
  // The overload with an error code reports failure without throwing a filesystem error out of the
  // destructor; a directory that cannot be removed stays behind.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace orbidex::e2e
