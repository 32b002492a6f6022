// The real terminal, through ncurses: a session that sets the terminal up and gives it
// back, the display that draws the screen on it, and the key source that reads it.
// The screen sits at the top left; a terminal smaller than 80 x 25 shows a request to
// enlarge it instead, and the screen comes back whole once it is large enough.
#pragma once

#include <array>
#include <chrono>
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/display.hpp"
#include "console/key_decoder.hpp"
#include "console/keys.hpp"
#include "console/screen.hpp"
#include "console/terminal_colors.hpp"

// The exit code when standard input is a terminal that cannot be used full-screen
// (TERM unset, unknown, or without cursor addressing).
inline constexpr int ExitUnusableTerminal = 253;

// The request shown while the terminal is too small, its words wrapped into lines of at
// most `width` characters (a word longer than that is cut).
std::vector<std::string> EnlargeRequestLines(int width);

class Terminal {
 public:
  Terminal() = default;
  ~Terminal() { Stop(); }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Sets up the terminal on standard input (output to standard output, or to /dev/tty
  // when that is redirected): the locale, raw mode without echo, colours. When the
  // terminal cannot be used, returns false with the reason and has written nothing.
  bool Start(std::string& problem);
  // Gives the terminal back as it was found (modes, normal screen, cursor). Repeatable.
  void Stop();

  // Shows `screen`, sending only what changed, or the enlarge request while the
  // terminal is too small. Rings the bell for bells written since the last call.
  void Draw(const Screen& screen);
  bool TooSmall() const { return tooSmall_; }
  bool Utf8() const { return utf8_; }
  // True when the window size changed and no Draw has looked at it yet.
  static bool ResizePending();

 private:
  void UpdateSize();
  void DrawEnlargeRequest();
  void PutCell(int column, int row, const Cell& cell);
  wchar_t GlyphOf(unsigned char byte) const;

  bool started_ = false;
  bool utf8_ = false;
  bool tooSmall_ = false;
  bool redrawAll_ = true;
  ColourMode mode_ = ColourMode::Monochrome;
  int pairs_ = 0;
  std::FILE* ownOutput_ = nullptr;  // /dev/tty when standard output is not the terminal
  void* session_ = nullptr;         // the ncurses SCREEN
  std::array<std::array<Cell, Screen::Columns>, Screen::Rows> drawn_{};
  unsigned bellsRung_ = 0;
};

class TerminalKeys;

// Draws at most about 60 frames a second while the screen changes, and the latest frame
// whenever it is presented (before every key wait and at the end).
class TerminalDisplay : public Display {
 public:
  explicit TerminalDisplay(Terminal& terminal) : terminal_(terminal) {}
  // With each frame drawn between key reads (a save draws thousands), the display
  // also looks for a typed break key, so Ctrl-C acts while the program is busy.
  void WatchForBreak(TerminalKeys* keys) { keys_ = keys; }
  void Changed(const Screen& screen) override;
  void Present(const Screen& screen) override;
  bool WantsFrame() const override;

 private:
  static constexpr std::chrono::microseconds FrameInterval{16667};
  Terminal& terminal_;
  TerminalKeys* keys_ = nullptr;
  std::chrono::steady_clock::time_point lastFrame_{};
};

// Keys typed on the terminal, decoded by KeyDecoder. Returns NoKey when a signal or a
// resize wakes it, so that the console acts on it. While the terminal is too small,
// typed keys are dropped, all but the break key. Made once the terminal has started.
class TerminalKeys : public KeySource {
 public:
  explicit TerminalKeys(const Terminal& terminal) : terminal_(terminal), decoder_(terminal.Utf8()) {}
  Key ReadKey() override;
  void DiscardPending() override;
  // Decodes whatever has been typed, without waiting; a break key among it raises
  // the break flag (PendingSignal = SIGINT). The other keys wait for the next read.
  void PollForBreak();

 private:
  // Reads what is there and decodes it; false when nothing could be read.
  bool ReadAvailable();
  enum class Input { Bytes, Quiet, Woken, Ended };
  // Waits for bytes to read; Quiet when an unfinished escape sequence got no more
  // bytes in time; Woken by a signal or a resize.
  Input WaitForInput();

  // How long an Esc waits for the rest of a sequence: too short for a person to notice.
  static constexpr int EscapeWaitMilliseconds = 25;
  const Terminal& terminal_;
  KeyDecoder decoder_;
  std::deque<Key> keys_;
};
