// Displays: where the screen's frames go. The console tells the display after every
// operation that the screen changed; a display may wait before showing it, but shows
// the latest frame whenever Present is called (before a key is awaited, at the end).
#pragma once

#include "console/screen.hpp"

class Display {
 public:
  virtual ~Display() = default;
  // The screen changed; returns true when the display showed it now as a frame.
  virtual bool Changed(const Screen& screen) = 0;
  virtual void Present(const Screen& screen) = 0;
  // Whether a change made now may be shown before the next one. Work that changes the
  // screen far more often than anyone could see (the save's running count) may leave
  // out the changes made while it is false, as long as the screen ends the same.
  virtual bool WantsFrame() const { return true; }
};

// Shows nothing: for tests and for keys fed through standard input.
class NullDisplay : public Display {
 public:
  bool Changed(const Screen&) override { return false; }
  void Present(const Screen&) override {}
  bool WantsFrame() const override { return false; }
};
