// The Linux terminal: set up through ncursesw's terminfo, shows the console
// model with its own screen writer and reads the keys as raw bytes (KeyParser), so that every terminal's escape sequences
// and typed UTF-8 are understood the same way.
//
// Only one terminal is active in a process. While it is, the terminal is
// restored on every way out: the destructor, exit(), SIGTERM, SIGHUP and
// SIGINT (the files listed by RemovedOnSignal are deleted and the program
// ends with status 128 + the signal), SIGQUIT and the
// crash signals (restored, then the signal takes its default course). A stop
// (SIGTSTP) gives the terminal back until the program is continued.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>

#include "platform/console.h"
#include "platform/display.h"
#include "platform/key_parser.h"
#include "platform/key_source.h"
#include "platform/linux/cell_style.h"
#include "platform/linux/screen_writer.h"

// ncurses types, kept out of the header.
struct screen;

namespace orbidex {

class Terminal : public Display, public KeySource {
 public:
  // Starts the terminal on the given tty; -1 takes standard input and
  // output, or /dev/tty when they are not a terminal. A program that cannot
  // have a terminal ends here with a message on standard error.
  explicit Terminal(int ttyFd = -1);
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Display
  void Present(Console& console) override;
  bool CanShowColour() const override { return colours_ > 0; }
  // The monochrome palette is drawn as a terminal without colours draws:
  // the terminal's own foreground and background, bold and reverse video.
  void ShowMonochrome(bool monochrome) override;
  std::optional<bool> StartedMonochrome() const override { return startedMonochrome_; }
  void Bell() override;
  // Gives the terminal to a child program (normal mode, screen restored);
  // Ctrl+C there ends the child, not this program.
  void Suspend() override;
  void Resume(Console& console) override;

  // KeySource. Waits block in poll(); a lone ESC counts as ESC after a short
  // pause. A resize repaints the last console shown while it waits.
  std::optional<KeyEvent> NextKey(int timeoutMs) override;
  void DiscardPending() override;

  // Restores the terminal fully before another program takes the process
  // over (exec); TakeBack undoes it when that failed.
  void PrepareForExec();
  void TakeBack(Console& console);

  // Ends curses and restores the terminal; safe to call more than once.
  void Shutdown();

 private:
  void Start();
  void ApplyResize();
  void ShowTooSmall();
  // Writes the screen writer's bytes after what curses has buffered.
  void WriteOut(const std::string& bytes);
  // Before curses or another program takes the screen.
  void LeaveScreen();
  void ReadInput();
  // Drops what was typed while the size notice showed, all but F9 and F10.
  void DropKeysTypedUnderNotice();
  // Takes in a resize or a return from job control; true when it did.
  bool HandleWakeups();

  int inFd_ = -1;
  int outFd_ = -1;
  int ownedFd_ = -1;  // a tty this terminal opened itself
  std::FILE* outFile_ = nullptr;
  std::FILE* inFile_ = nullptr;
  screen* screen_ = nullptr;
  bool running_ = false;
  bool suspended_ = false;
  bool tooSmall_ = false;
  int colours_ = 0;
  bool monochrome_ = false;
  bool repaint_ = false;  // the palette changed: every cell again
  std::optional<bool> startedMonochrome_;
  int cursorMode_ = -1;  // what curs_set was last given, for the size notice
  std::optional<ScreenWriter> writer_;
  Console* lastConsole_ = nullptr;
  KeyParser parser_;
  std::deque<KeyEvent> keptKeys_;  // F9 and F10 taken in by the drop
  std::int64_t lastInputMs_ = 0;
};

}  // namespace orbidex
