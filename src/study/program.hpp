// The main routine: banner, settings, conversions and the subject loop.
#pragma once

#include <string_view>

#include "context.hpp"

// The first argument of a command tail: the bytes after any leading bytes of code 32
// or below, up to the next such byte. There is no quoting.
Text FirstArgument(std::string_view commandTail);

// Shows the sentence that tells how a save interrupted by a crash was settled, on a
// screen of its own, and waits for Enter.
void ShowInterruptedSave(Console& console, std::string_view note);

// Runs the whole program on the console; returns at the normal end. `commandTail` is
// the command line after the program's name, its arguments joined by blanks.
void RunMainRoutine(Context& context, std::string_view commandTail);
