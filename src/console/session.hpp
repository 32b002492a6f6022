// Runs the program on the console the process was given, and gives it back afterwards.
#pragma once

#include <functional>

#include "console/console.hpp"

// Runs `program` on the terminal when standard input is one, otherwise on keys read from
// standard input with nothing shown. On every way out (the end, a ProgramExit, an
// escaping exception) the terminal is given back first; then the exit's message (a
// run-time error, the ^C of the break key) is printed, so it stays readable in the
// terminal. Returns the exit code.
int RunOnConsole(const std::function<void(Console&)>& program);
