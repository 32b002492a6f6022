#include "console/terminal.hpp"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "console/cp437.hpp"
#include "console/signals.hpp"

namespace {

constexpr int InputDescriptor = STDIN_FILENO;

// Set by SIGWINCH; the next Draw looks at the new size. A global: the handler can
// reach nothing else.
volatile std::sig_atomic_t WindowSizeChanged = 0;

extern "C" void NoteWindowSizeChange(int) { WindowSizeChanged = 1; }

// What a crash handler needs to give the terminal back without ncurses, which is not
// safe to call from a signal handler: the modes found at start and the escape
// sequences that leave the full-screen mode. A global for the same reason as the flag
// above, armed once the terminal is set up.
struct CrashRestore {
  bool armed = false;
  int descriptor = -1;
  termios modes{};
  std::array<char, 256> sequence{};
  std::size_t length = 0;
};
CrashRestore crashRestore;

constexpr std::initializer_list<int> CrashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

extern "C" void RestoreTerminalAndDie(int number) {
  if (crashRestore.armed) {
    [[maybe_unused]] ssize_t written = write(crashRestore.descriptor, crashRestore.sequence.data(), crashRestore.length);
    tcsetattr(crashRestore.descriptor, TCSANOW, &crashRestore.modes);
  }
  // The handler was reset to the default; the signal, unblocked on return, ends the
  // process as it would have without us.
  raise(number);
}

// A string capability of the current terminal, or empty when it has none.
std::string_view Capability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

void SetHandler(int number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(number, &action, nullptr);
}

void ArmCrashRestore(int descriptor, const termios& modes) {
  // The stack the crash handler runs on (the program's own may be what overflowed).
  static std::array<char, 65536> alternateStack;
  stack_t stack{};
  stack.ss_sp = alternateStack.data();
  stack.ss_size = alternateStack.size();
  sigaltstack(&stack, nullptr);

  crashRestore.descriptor = descriptor;
  crashRestore.modes = modes;
  crashRestore.length = 0;
  for (const char* name : {"sgr0", "cnorm", "rmcup"}) {
    std::string_view text = Capability(name);
    if (crashRestore.length + text.size() > crashRestore.sequence.size()) break;
    std::copy(text.begin(), text.end(), crashRestore.sequence.begin() + static_cast<std::ptrdiff_t>(crashRestore.length));
    crashRestore.length += text.size();
  }
  crashRestore.armed = true;
  for (int number : CrashSignals) SetHandler(number, RestoreTerminalAndDie, SA_RESETHAND | SA_ONSTACK);
}

void DisarmCrashRestore() {
  crashRestore.armed = false;
  for (int number : CrashSignals) SetHandler(number, SIG_DFL, 0);
}

}  // namespace

bool Terminal::ResizePending() { return WindowSizeChanged != 0; }

bool Terminal::Start(std::string& problem) {
  if (started_) return true;
  std::setlocale(LC_CTYPE, "");
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    problem = "TERM is not set, so the terminal cannot be used full-screen; set TERM to its type "
              "(for example TERM=xterm-256color)";
    return false;
  }
  std::FILE* output = stdout;
  if (!isatty(STDOUT_FILENO)) {
    ownOutput_ = std::fopen("/dev/tty", "w");
    if (ownOutput_ != nullptr) output = ownOutput_;
  }
  const int outputDescriptor = fileno(output);

  // Look at the terminal's description before ncurses writes anything to it.
  int status = 0;
  if (setupterm(type, outputDescriptor, &status) != OK) {
    problem = status == 0 ? "the terminal type '" + std::string(type) + "' (TERM) is not known"
                          : "no description of the terminal type '" + std::string(type) + "' (TERM) was found";
    Stop();
    return false;
  }
  const bool addressable = !Capability("cup").empty();
  del_curterm(cur_term);
  if (!addressable) {
    problem = "the terminal type '" + std::string(type) +
              "' (TERM) cannot place the cursor, and varno needs a full-screen terminal";
    Stop();
    return false;
  }

  termios modes{};
  tcgetattr(outputDescriptor, &modes);
  // Our own SIGWINCH handler, installed first, keeps ncurses from installing its own.
  SetHandler(SIGWINCH, NoteWindowSizeChange, 0);
  use_tioctl(TRUE);
  SCREEN* session = newterm(type, output, stdin);
  if (session == nullptr) {
    problem = "the terminal could not be set up";
    Stop();
    return false;
  }
  session_ = session;
  started_ = true;
  raw();
  noecho();
  nonl();
  meta(stdscr, TRUE);
  keypad(stdscr, FALSE);
  intrflush(stdscr, FALSE);
  typeahead(-1);  // always finish a frame, even with keys waiting
  scrollok(stdscr, FALSE);
  curs_set(1);

  const char* noColour = std::getenv("NO_COLOR");
  const bool noColourRequested = noColour != nullptr && *noColour != '\0';
  const bool hasColours = has_colors() && !noColourRequested;
  if (hasColours) start_color();
  mode_ = ChooseColourMode(hasColours, noColourRequested, hasColours ? COLORS : 0, hasColours ? COLOR_PAIRS : 0);
  pairs_ = hasColours ? COLOR_PAIRS : 0;
  if (mode_ != ColourMode::Monochrome) {
    if (LightGreyOnBlackIsPairZero(mode_, pairs_) || use_default_colors() != OK) {
      assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    }
    const int colours = ColourCount(mode_);
    for (int foreground = 0; foreground < colours; ++foreground) {
      for (int background = 0; background < 8; ++background) {
        const int pair = ColourPair(foreground, background, mode_, pairs_);
        if (pair != 0) init_pair(static_cast<short>(pair), static_cast<short>(foreground), static_cast<short>(background));
      }
    }
  }

  ArmCrashRestore(outputDescriptor, modes);
  WindowSizeChanged = 1;  // the first frame measures the terminal
  return true;
}

void Terminal::Stop() {
  if (started_) {
    started_ = false;
    DisarmCrashRestore();
    endwin();
    delscreen(static_cast<SCREEN*>(session_));
    session_ = nullptr;
  }
  SetHandler(SIGWINCH, SIG_DFL, 0);
  if (ownOutput_ != nullptr) {
    std::fclose(ownOutput_);
    ownOutput_ = nullptr;
  }
}

std::optional<TerminalSize> Terminal::NewSize() {
  if (!started_ || WindowSizeChanged == 0) return std::nullopt;
  WindowSizeChanged = 0;  // cleared first: a change while we measure is seen next time
  winsize size{};
  if (ioctl(fileno(ownOutput_ != nullptr ? ownOutput_ : stdout), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 &&
      size.ws_col > 0 && (size.ws_row != LINES || size.ws_col != COLS)) {
    resizeterm(size.ws_row, size.ws_col);
  }
  clearok(curscr, TRUE);  // repaint everything: the terminal may have lost or moved what it showed
  return TerminalSize{COLS, LINES};
}

bool Terminal::TooSmall() const { return TooSmallForScreen({COLS, LINES}); }

void Terminal::Erase() {
  if (started_) werase(stdscr);
}

wchar_t Terminal::GlyphOf(unsigned char byte) const {
  if (byte == 0) return L' ';
  if (utf8_) return static_cast<wchar_t>(Cp437Glyph(byte));
  return byte >= 32 && byte < 127 ? static_cast<wchar_t>(byte) : L'?';
}

void Terminal::PutCell(ScreenPosition position, Cell cell) {
  if (!started_) return;
  const CellStyle style = StyleOf(cell.attribute, mode_);
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.blink) attributes |= A_BLINK;
  if (style.reverse) attributes |= A_REVERSE;
  const int pair =
      mode_ == ColourMode::Monochrome ? 0 : ColourPair(style.foreground, style.background, mode_, pairs_);
  const wchar_t text[2] = {GlyphOf(cell.character), L'\0'};
  cchar_t character;
  setcchar(&character, text, attributes, static_cast<short>(pair), nullptr);
  mvwadd_wch(stdscr, position.row - 1, position.column - 1, &character);
}

void Terminal::PutText(int column, int row, std::string_view text) {
  if (started_) mvwaddnstr(stdscr, row - 1, column - 1, text.data(), static_cast<int>(text.size()));
}

void Terminal::MoveCursor(ScreenPosition position) {
  if (started_) wmove(stdscr, position.row - 1, position.column - 1);
}

void Terminal::Beep() {
  if (started_) beep();
}

void Terminal::Flush() {
  if (!started_) return;
  wnoutrefresh(stdscr);
  doupdate();
}

TerminalKeys::Input TerminalKeys::WaitForInput() {
  // Signals are blocked from the check of their flags until ppoll waits, so that one
  // arriving in between still wakes the wait.
  sigset_t wakers;
  sigset_t previous;
  sigemptyset(&wakers);
  AddRecordedSignals(wakers);
  sigaddset(&wakers, SIGWINCH);
  sigprocmask(SIG_BLOCK, &wakers, &previous);
  Input input = Input::Woken;
  if (PendingSignal == 0 && !Terminal::ResizePending()) {
    pollfd wait{InputDescriptor, POLLIN, 0};
    timespec escapeWait{0, EscapeWaitMilliseconds * 1'000'000L};
    const int ready = ppoll(&wait, 1, decoder_.Pending() ? &escapeWait : nullptr, &previous);
    if (ready > 0) {
      input = Input::Bytes;
    } else if (ready == 0) {
      input = Input::Quiet;
    } else if (errno != EINTR) {
      input = Input::Ended;
    }
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return input;
}

Key TerminalKeys::ReadKey() {
  for (;;) {
    if (terminal_.TooSmall()) {
      const bool breakTyped = std::find(keys_.begin(), keys_.end(), BreakKey) != keys_.end();
      keys_.clear();
      if (breakTyped) return BreakKey;
    } else if (!keys_.empty()) {
      const Key key = keys_.front();
      keys_.pop_front();
      return key;
    }
    switch (WaitForInput()) {
      case Input::Woken:
        return NoKey;
      case Input::Ended:
        return EndOfInputKey;
      case Input::Quiet:
        decoder_.Flush(keys_);
        continue;
      case Input::Bytes:
        break;
    }
    if (!ReadAvailable()) {
      if (errno == EINTR || errno == EAGAIN) return NoKey;
      // A hang-up ends the input; its SIGHUP, when it came, decides the exit.
      return PendingSignal != 0 ? NoKey : EndOfInputKey;
    }
  }
}

bool TerminalKeys::ReadAvailable() {
  std::array<char, 256> bytes;
  errno = 0;
  const ssize_t count = read(InputDescriptor, bytes.data(), bytes.size());
  if (count <= 0) return false;
  decoder_.Feed(std::string_view(bytes.data(), static_cast<std::size_t>(count)), keys_);
  return true;
}

bool TerminalKeys::BreakTyped() {
  pollfd ready{InputDescriptor, POLLIN, 0};
  if (poll(&ready, 1, 0) <= 0 || !ReadAvailable()) return false;
  return std::find(keys_.begin(), keys_.end(), BreakKey) != keys_.end();
}

void TerminalKeys::DiscardPending() {
  keys_.clear();
  decoder_.Flush(keys_);
  keys_.clear();
  tcflush(InputDescriptor, TCIFLUSH);
}
