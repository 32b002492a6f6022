// The display on a terminal: frames of the screen shown through a ScreenPresenter, at
// most about 60 a second while the screen changes, and the latest frame whenever it is
// presented (before every key wait and at the end).
#pragma once

#include <chrono>

#include "console/clock.hpp"
#include "console/display.hpp"
#include "console/screen_presenter.hpp"
#include "console/terminal_backend.hpp"

class TerminalDisplay : public Display {
 public:
  static constexpr std::chrono::microseconds FrameInterval{16667};

  TerminalDisplay(TerminalBackend& backend, const Clock& clock) : presenter_(backend), clock_(clock) {}
  bool Changed(const Screen& screen) override;
  void Present(const Screen& screen) override;
  bool WantsFrame() const override;

 private:
  ScreenPresenter presenter_;
  const Clock& clock_;
  Clock::TimePoint lastFrame_{};
};
