// How the program ends from anywhere: a ProgramExit thrown up to main.
#pragma once

#include <string>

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
