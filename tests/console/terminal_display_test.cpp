#include "console/terminal_display.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "support/recording_terminal.hpp"

namespace {

using namespace std::chrono_literals;

class FakeClock : public Clock {
 public:
  TimePoint Now() const override { return now; }
  TimePoint now = TimePoint{} + 1h;
};

// The display shows a change only when a frame interval has passed since the last
// frame, and the latest frame whenever it is presented.
TEST(TerminalDisplay, ShowsAtMostOneFrameInEachIntervalAndEveryPresentedFrame) {
  enum class Call { Changed, Present };
  struct Step {
    std::chrono::microseconds later;  // the clock's advance before the call
    Call call;
    bool shown;       // a frame reached the terminal
    bool wantsFrame;  // WantsFrame afterwards
  };
  const Step steps[] = {
      {0us, Call::Changed, true, false},       // the first change is shown at once
      {1000us, Call::Changed, false, false},   // too soon
      {15666us, Call::Changed, false, false},  // 16.666 ms after the frame: still too soon
      {1us, Call::Changed, true, false},       // one interval: shown
      {16667us, Call::Present, true, false},   // presented: shown, and the interval starts anew
      {0us, Call::Present, true, false},       // presented again at once: shown all the same
      {10ms, Call::Changed, false, false},
      {7ms, Call::Changed, true, false},
      {20ms, Call::Changed, true, false},      // long after: shown
      {16667us, Call::Changed, true, false},
  };
  FakeClock clock;
  RecordingTerminal terminal;
  TerminalDisplay display(terminal, clock);
  Screen screen;
  int stepNumber = 0;
  for (const Step& step : steps) {
    ++stepNumber;
    clock.now += step.later;
    const int flushes = terminal.flushes;
    screen.WriteText("x");
    if (step.call == Call::Changed) {
      EXPECT_EQ(display.Changed(screen), step.shown) << "step " << stepNumber;
    } else {
      display.Present(screen);
    }
    EXPECT_EQ(terminal.flushes - flushes, step.shown ? 1 : 0) << "step " << stepNumber;
    EXPECT_EQ(display.WantsFrame(), step.wantsFrame) << "step " << stepNumber;
  }
}

TEST(TerminalDisplay, WantsAFrameOnceTheIntervalHasPassed) {
  FakeClock clock;
  RecordingTerminal terminal;
  TerminalDisplay display(terminal, clock);
  Screen screen;
  EXPECT_TRUE(display.WantsFrame());
  display.Present(screen);
  const struct {
    std::chrono::microseconds since;
    bool wants;
  } cases[] = {{0us, false}, {16666us, false}, {16667us, true}, {1s, true}};
  const FakeClock::TimePoint frame = clock.now;
  for (const auto& c : cases) {
    clock.now = frame + c.since;
    EXPECT_EQ(display.WantsFrame(), c.wants) << c.since.count() << " us after a frame";
  }
}

// What is shown is the latest frame: changes left out between frames are not lost.
TEST(TerminalDisplay, AFrameShownAfterLeftOutChangesHoldsThemAll) {
  FakeClock clock;
  RecordingTerminal terminal;
  TerminalDisplay display(terminal, clock);
  Screen screen;
  display.Present(screen);
  for (char letter = 'a'; letter <= 'e'; ++letter) {
    clock.now += 1ms;
    screen.WriteText(std::string(1, letter));
    display.Changed(screen);
  }
  EXPECT_EQ(terminal.Row(1), "");
  display.Present(screen);
  EXPECT_EQ(terminal.Row(1), "abcde");
  EXPECT_EQ(terminal.cursor, (ScreenPosition{6, 1}));
}

}  // namespace
