#include "console/terminal_display.hpp"

bool TerminalDisplay::Changed(const Screen& screen) {
  const Clock::TimePoint now = clock_.Now();
  if (now - lastFrame_ < FrameInterval) return false;
  presenter_.Present(screen);
  lastFrame_ = now;
  return true;
}

bool TerminalDisplay::WantsFrame() const { return clock_.Now() - lastFrame_ >= FrameInterval; }

void TerminalDisplay::Present(const Screen& screen) {
  presenter_.Present(screen);
  lastFrame_ = clock_.Now();
}
