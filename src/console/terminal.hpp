// The real terminal, through ncurses: a session that sets the terminal up and gives it
// back and, as a TerminalBackend, shows cells on it; and the key source that reads it.
// The screen sits at the top left.
#pragma once

#include <cstdio>
#include <deque>
#include <string>
#include <string_view>

#include "console/key_decoder.hpp"
#include "console/keys.hpp"
#include "console/screen.hpp"
#include "console/terminal_backend.hpp"
#include "console/terminal_colors.hpp"

// The exit code when standard input is a terminal that cannot be used full-screen
// (TERM unset, unknown, or without cursor addressing).
inline constexpr int ExitUnusableTerminal = 253;

class Terminal : public TerminalBackend {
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

  std::optional<TerminalSize> NewSize() override;
  void Erase() override;
  void PutCell(ScreenPosition position, Cell cell) override;
  void PutText(int column, int row, std::string_view text) override;
  void MoveCursor(ScreenPosition position) override;
  void Beep() override;
  void Flush() override;

  // Whether the terminal, at the size last measured, is too small for the screen.
  bool TooSmall() const;
  bool Utf8() const { return utf8_; }
  // True when the window size changed and NewSize has not looked at it yet.
  static bool ResizePending();

 private:
  wchar_t GlyphOf(unsigned char byte) const;

  bool started_ = false;
  bool utf8_ = false;
  ColourMode mode_ = ColourMode::Monochrome;
  int pairs_ = 0;
  std::FILE* ownOutput_ = nullptr;  // /dev/tty when standard output is not the terminal
  void* session_ = nullptr;         // the ncurses SCREEN
};

// Keys typed on the terminal, decoded by KeyDecoder. Returns NoKey when a signal or a
// resize wakes it, so that the console acts on it. While the terminal is too small,
// typed keys are dropped, all but the break key. Made once the terminal has started.
class TerminalKeys : public KeySource {
 public:
  explicit TerminalKeys(const Terminal& terminal) : terminal_(terminal), decoder_(terminal.Utf8()) {}
  Key ReadKey() override;
  void DiscardPending() override;
  // Decodes whatever has been typed, without waiting; true when the break key is among
  // it. The keys wait for the next read.
  bool BreakTyped() override;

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
