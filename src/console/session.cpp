#include "console/session.hpp"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "console/signals.hpp"
#include "console/stdin_keys.hpp"
#include "console/terminal.hpp"
#include "console/terminal_display.hpp"

namespace {

void PrintExitMessage(const ProgramExit& exit) {
  if (exit.message.empty()) return;
  std::FILE* stream = exit.toStandardError ? stderr : stdout;
  std::fprintf(stream, "%s\r\n", exit.message.c_str());
  std::fflush(stream);
}

// Runs the program; `terminal`, when there is one, is stopped before anything is printed.
int RunGuarded(Console& console, const std::function<void(Console&)>& program, Terminal* terminal) {
  auto stop = [terminal] {
    if (terminal != nullptr) terminal->Stop();
  };
  try {
    program(console);
    console.Present();
  } catch (const ProgramExit& exit) {
    console.Present();
    stop();
    PrintExitMessage(exit);
    return exit.code;
  } catch (...) {
    stop();
    throw;
  }
  stop();
  return 0;
}

}  // namespace

int RunOnConsole(const std::function<void(Console&)>& program) {
  InstallSignalHandlers();
  Screen screen;
  if (!isatty(STDIN_FILENO)) {
    StandardInputKeys keys;
    NullDisplay display;
    Console console(screen, keys, display);
    return RunGuarded(console, program, nullptr);
  }
  Terminal terminal;
  std::string problem;
  if (!terminal.Start(problem)) {
    std::fprintf(stderr, "varno: %s.\n", problem.c_str());
    return ExitUnusableTerminal;
  }
  SteadyClock clock;
  TerminalDisplay display(terminal, clock);
  TerminalKeys keys(terminal);
  Console console(screen, keys, display);
  return RunGuarded(console, program, &terminal);
}
