// The whole program driven by arbitrary keys, from the banner on, in a scratch
// directory: whatever is typed, it ends only through ProgramExit (the keys running out,
// the break key, a run-time error stop) or normally, and the sanitizers see every step.
// Byte 3 (Ctrl-C) is the break key, as the terminal makes it. Byte 47 (/) is dropped, so
// every file name typed stays inside the scratch directory.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "console/console.hpp"
#include "context.hpp"
#include "scratch_directory.hpp"
#include "state.hpp"
#include "study/program.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The program works in the current directory; libFuzzer reads its corpus by relative
  // names, so the directory is changed for the run only.
  static const int startDirectory = open(".", O_RDONLY | O_DIRECTORY);
  if (startDirectory < 0 || chdir(FreshScratchDirectory().c_str()) != 0) std::abort();
  Screen screen;
  ScriptedKeys keys;
  for (std::size_t index = 0; index < size; ++index) {
    if (data[index] == '/') continue;
    if (data[index] == 3) {
      keys.Press(BreakKey);
    } else {
      keys.Type(std::string_view(reinterpret_cast<const char*>(data + index), 1));
    }
  }
  NullDisplay display;
  Console console(screen, keys, display);
  auto state = std::make_unique<StudyState>();
  Context context{console, *state};
  try {
    RunMainRoutine(context, "");
  } catch (const ProgramExit& exit) {
    if (exit.code < 0 || exit.code > 255) {
      std::fprintf(stderr, "the program ended with exit code %d\n", exit.code);
      std::abort();
    }
  }
  if (fchdir(startDirectory) != 0) std::abort();
  return 0;
}
