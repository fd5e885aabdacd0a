// A small full-screen program for testing the terminal harness itself: it
// draws known colours, attributes and glyphs, shows its arguments, working
// directory, environment and window size, and echoes every burst of input
// bytes in hex (row 9: the latest, numbered). Keys: q ends with status 0, x with status 3, c
// toggles the cursor, b rings the bell.
#include <curses.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Hex(const std::string& bytes) {
  std::string out;
  char buffer[4];
  for (unsigned char b : bytes) {
    std::snprintf(buffer, sizeof buffer, "%02x", b);
    if (!out.empty()) out += ' ';
    out += buffer;
  }
  return out;
}

int argCount;
char** args;
bool cursorOn = false;
int bursts = 0;

void Draw() {
  erase();
  mvaddstr(0, 0, "fixture ready");
  if (has_colors()) {
    init_pair(1, COLOR_BLUE, COLOR_BLACK);
    init_pair(2, COLOR_RED, COLOR_WHITE);
    attron(COLOR_PAIR(1));
    mvaddstr(1, 0, "blue");
    attroff(COLOR_PAIR(1));
    attron(COLOR_PAIR(2));
    mvaddstr(1, 9, "red-on-white");
    attroff(COLOR_PAIR(2));
    if (COLORS >= 16) {
      init_pair(3, COLOR_YELLOW + 8, COLOR_BLUE);
      attron(COLOR_PAIR(3));
      mvaddstr(1, 29, "bright");
      attroff(COLOR_PAIR(3));
    }
  }
  attron(A_BOLD);
  mvaddstr(2, 0, "bold");
  attroff(A_BOLD);
  attron(A_REVERSE);
  mvaddstr(2, 9, "reverse");
  attroff(A_REVERSE);
  attron(A_BLINK);
  mvaddstr(2, 19, "blink");
  attroff(A_BLINK);
  mvaddstr(3, 0, "»▄▀█≈░");

  std::string line = "args:";
  for (int i = 1; i < argCount; ++i) line += " [" + Hex(args[i]) + "]";
  mvaddstr(4, 0, line.c_str());
  char cwd[512];
  mvaddstr(5, 0, (std::string("cwd: ") + (getcwd(cwd, sizeof cwd) ? cwd : "?")).c_str());
  const char* term = std::getenv("TERM");
  const char* mark = std::getenv("E2E_MARK");
  line = std::string("env: TERM=") + (term ? term : "") +
         " colours=" + std::to_string(has_colors() ? COLORS : 0) +
         " E2E_MARK=" + (mark ? mark : "");
  mvaddstr(6, 0, line.c_str());
  line = "size: " + std::to_string(LINES) + "x" + std::to_string(COLS);
  mvaddstr(7, 0, line.c_str());
}

void ShowCursorAtRest() {
  curs_set(cursorOn ? 1 : 0);
  move(LINES - 1, 4);
  refresh();
}

}  // namespace

int main(int argc, char** argv) {
  argCount = argc;
  args = argv;
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  nonl();
  noecho();
  keypad(stdscr, FALSE);
  if (has_colors()) start_color();
  Draw();
  ShowCursorAtRest();

  for (;;) {
    timeout(-1);
    const int first = getch();
    if (first == KEY_RESIZE) {
      Draw();
      ShowCursorAtRest();
      continue;
    }
    if (first == ERR) continue;
    // Bytes that follow within a few milliseconds belong to the same key.
    std::string burst(1, static_cast<char>(first));
    timeout(30);
    for (int next = getch(); next != ERR && next != KEY_RESIZE; next = getch())
      burst += static_cast<char>(next);

    if (burst == "q" || burst == "x") {
      endwin();
      return burst == "q" ? 0 : 3;
    }
    if (burst == "c") cursorOn = !cursorOn;
    if (burst == "b") beep();
    // Row 9 shows the latest burst with its number, rows 10 to 23 a log.
    ++bursts;
    move(8, 0);
    clrtoeol();
    addstr(("last #" + std::to_string(bursts) + ": " + Hex(burst)).c_str());
    move(9 + (bursts - 1) % 14, 0);
    clrtoeol();
    addstr(("keys: " + Hex(burst)).c_str());
    ShowCursorAtRest();
  }
}
