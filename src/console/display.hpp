// Displays: where the screen's frames go. The console tells the display after every
// operation that the screen changed; a display may wait before showing it, but shows
// the latest frame whenever Present is called (before a key is awaited, at the end).
#pragma once

#include "console/screen.hpp"

class Display {
 public:
  virtual ~Display() = default;
  virtual void Changed(const Screen& screen) = 0;
  virtual void Present(const Screen& screen) = 0;
};

// Shows nothing: for tests and for keys fed through standard input.
class NullDisplay : public Display {
 public:
  void Changed(const Screen&) override {}
  void Present(const Screen&) override {}
};
