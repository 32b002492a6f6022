// What a terminal must do for the screen to be shown on it: a grid of cells that can be
// written one by one, a cursor, a bell, and its size. The ncurses terminal is one; the
// tests record what they are asked to show. Writes take effect on the terminal at Flush.
#pragma once

#include <optional>
#include <string_view>

#include "console/screen.hpp"

struct TerminalSize {
  int columns = 0;
  int rows = 0;
  bool operator==(const TerminalSize&) const = default;
};

// True when the 80 x 25 screen does not fit on a terminal of `size`.
constexpr bool TooSmallForScreen(TerminalSize size) {
  return size.columns < Screen::Columns || size.rows < Screen::Rows;
}

class TerminalBackend {
 public:
  virtual ~TerminalBackend() = default;
  // The terminal's size when it may have changed since the last call (the first call
  // always gives it); nothing otherwise. After a change the terminal may have lost or
  // moved what it showed, so the next Flush repaints all of it.
  virtual std::optional<TerminalSize> NewSize() = 0;
  // Blanks every cell in the terminal's own colours.
  virtual void Erase() = 0;
  // Shows a screen cell, in its attribute's colours, at a position on the screen.
  virtual void PutCell(ScreenPosition position, Cell cell) = 0;
  // Shows text in the terminal's own colours from (column, row) on, both from 1, which
  // may lie beyond the screen's 80 x 25 (the enlarge request on a tall terminal).
  virtual void PutText(int column, int row, std::string_view text) = 0;
  virtual void MoveCursor(ScreenPosition position) = 0;
  virtual void Beep() = 0;
  // Sends everything written since the last Flush to the terminal.
  virtual void Flush() = 0;
};
