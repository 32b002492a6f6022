// A display that keeps the frame shown at each key wait: the console presents the
// screen before it reads a key, so the frame of the n-th wait is the screen as the user
// saw it after n keys, when the routine asked for the next one. A test types a whole
// script once and looks at the screen at every wait along it.
#pragma once

#include <functional>
#include <vector>

#include "console/display.hpp"
#include "console/keys.hpp"
#include "console/screen.hpp"

class RecordingDisplay : public Display {
 public:
  explicit RecordingDisplay(const ScriptedKeys& keys) : keys_(keys) {}

  // When set, sees the screen after each console operation.
  std::function<void(const Screen&)> onChange;

  bool Changed(const Screen& screen) override {
    if (onChange) onChange(screen);
    return false;
  }
  void Present(const Screen& screen) override {
    if (frames_.empty() || frames_.back().keysRead != keys_.Read()) {
      frames_.push_back({keys_.Read(), screen});
    } else {
      frames_.back().screen = screen;  // presented again before the same key: the latest counts
    }
  }

  // The frame shown while the routine waited for a key after `keysRead` keys, or null
  // when it had ended before it read that many.
  const Screen* AtWait(std::size_t keysRead) const {
    for (const Frame& frame : frames_) {
      if (frame.keysRead == keysRead) return &frame.screen;
    }
    return nullptr;
  }

 private:
  struct Frame {
    std::size_t keysRead;
    Screen screen;
  };
  const ScriptedKeys& keys_;
  std::vector<Frame> frames_;
};
