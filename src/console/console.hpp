// The console: the screen, a key source and a display joined. It owns the line
// editor's buffer and acts on the break key and on signals. Every operation draws on
// the Screen first and then tells the display that the screen changed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/display.hpp"
#include "console/keys.hpp"
#include "console/screen.hpp"
#include "console/text.hpp"

inline constexpr int ExitBreakKey = 255;
inline constexpr int ExitEndOfInput = 254;
inline constexpr int ExitSignalBase = 128;  // SIGTERM gives 143, SIGHUP 129

// Thrown to leave the program from anywhere: main restores the terminal, prints the
// message (on standard output, or standard error when `toStandardError`), then the
// explanation in words on standard error, and exits; with `signal` set it ends as
// that signal's default action would instead of exiting.
struct ProgramExit {
  int code = 0;
  std::string message;
  bool toStandardError = false;
  std::string explanation;
  int signal = 0;
};

class Console {
 public:
  static constexpr int LineCapacity = 126;  // a line's characters; its CR LF fit behind

  Console(Screen& screen, KeySource& keys, Display& display);

  void ClearScreen();
  void MoveCursor(std::uint8_t column, std::uint8_t row);
  void ClearToEndOfLine();
  void DeleteLine();
  void SetForeground(std::uint8_t colour);
  void SetBackground(std::uint8_t colour);
  void WriteText(std::string_view text);
  // Reads one edited, echoed line of 0 to 126 characters, without its line end.
  Text ReadLine();
  // Reads a line and throws it away.
  void WaitForEnter();

  // MoveCursor, then WriteText; off the screen the text goes where the cursor stands.
  void WriteAt(std::uint8_t column, std::uint8_t row, std::string_view text);
  // Writes TrimBlanks(text) with its middle on column 40 of `row`.
  void WriteCentered(std::uint8_t row, std::string_view text);

  void NormalColors();  // light grey on black
  void FieldColors();   // black on light grey
  void ErrorColors();   // blinking black on light grey

  // Acts on a pending signal now: the break key ends the program with 255,
  // SIGTERM and SIGHUP with 128 + their number, any other signal as that signal
  // would (after the terminal is given back). Called by every operation.
  void CheckSignals();
  // Shows the latest frame now (the program is about to end or to wait).
  void Present();
  // Whether the display may show a change made now (see Display::WantsFrame).
  bool FrameWanted() const { return display_.WantsFrame(); }
  // For work that waits without reading keys: lets the display catch up (a terminal
  // display looks for a typed break key then) and acts on a pending signal.
  void Idle();

  const Screen& GetScreen() const { return screen_; }

 private:
  Key NextKey();
  [[noreturn]] void Break();
  void Changed();

  Screen& screen_;
  KeySource& keys_;
  Display& display_;
  // Positions 1 to 128 of the line buffer; it keeps its bytes from one read to the next.
  std::array<unsigned char, 129> lineBuffer_{};
  int previousLineEnd_ = 0;  // the last line's length plus its CR LF, 0 before the first
};
