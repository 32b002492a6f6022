// What a text file asks of the screen it works under, as three callbacks, so that files
// know nothing of the console: the console hands them out (Console::FileHooks), a test
// may hand out its own, and a file made without them has no screen at all.
#pragma once

#include <functional>
#include <string_view>

struct ScreenHooks {
  // Shows the screen as it stands: the program is about to wait (for another program's lock).
  std::function<void()> present;
  // Acts now on a break key typed or a signal that arrived meanwhile; it may throw to
  // end the program. Called at each step of a wait and after an interrupted system call.
  std::function<void()> actOnInterrupts;
  // Writes output onto the screen: the empty name's output, where the standard output
  // is the screen.
  std::function<void(std::string_view)> write;
};
