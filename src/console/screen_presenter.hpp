// Turns frames of the Screen into the few operations of a TerminalBackend: the cells
// that changed since the frame before, the cursor, the bell; the whole screen again
// after the terminal's size changed; a request to enlarge a terminal too small for it.
// It keeps a copy of the cells it has shown, row by row, to compare the next frame with.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "console/screen.hpp"
#include "console/terminal_backend.hpp"

// The request shown while the terminal is too small, its words wrapped into lines of at
// most `width` characters (a word longer than that is cut).
std::vector<std::string> EnlargeRequestLines(int width);

class ScreenPresenter {
 public:
  explicit ScreenPresenter(TerminalBackend& backend) : backend_(backend) {}

  // Shows `screen` and flushes: the cells that differ from the last frame shown (every
  // cell after a change of size), then the cursor. While the terminal is too small,
  // the enlarge request, centred, instead. Beeps once when bells were written since
  // the last frame.
  void Present(const Screen& screen);
  bool TooSmall() const { return tooSmall_; }

 private:
  void ShowEnlargeRequest();

  TerminalBackend& backend_;
  TerminalSize size_;
  bool tooSmall_ = false;
  bool redrawAll_ = true;
  std::array<std::array<Cell, Screen::Columns>, Screen::Rows> shown_{};
  unsigned bellsRung_ = 0;
};
