// The whole program driven by arbitrary keys, from the banner on, in a scratch
// directory: whatever is typed, it ends only through ProgramExit (the keys running out,
// the break key, a run-time error stop) or normally, and the sanitizers see every step.
// Every block of the data set it leaves reads back whole with varno-data's reader.
// Byte 3 (Ctrl-C) is the break key, as the terminal makes it. Byte 47 (/) is dropped, so
// every file name typed stays inside the scratch directory.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "console/console.hpp"
#include "context.hpp"
#include "dataset/block_reader.hpp"
#include "scratch_directory.hpp"
#include "state.hpp"
#include "study/program.hpp"

namespace {

[[noreturn]] void Fail(const char* what, std::uint64_t line) {
  std::fprintf(stderr, "session: %s (line %llu of the data set)\n", what, static_cast<unsigned long long>(line));
  std::abort();
}

// The data set when the study wrote one of its own (not onto the defaults file, not to
// the standard output): each of its blocks is whole.
void CheckDataSet(const StudyState& state) {
  if (state.OutputName.Empty() || state.OutputName == state.DefaultsName) return;
  const std::filesystem::path name(state.OutputName.String());
  if (!std::filesystem::is_regular_file(name)) return;
  std::ifstream in(name, std::ios::binary);
  dataset::BlockReader reader(in);
  dataset::Block block;
  dataset::Problem stray;
  for (;;) {
    dataset::ReadStep step = reader.Next(block, stray);
    if (step == dataset::ReadStep::End) return;
    if (step == dataset::ReadStep::StrayLine) Fail("an empty line between blocks", stray.line);
    if (block.Malformed()) {
      std::fprintf(stderr, "%s\n", dataset::FormatProblem("data set", block.problems.front()).c_str());
      Fail("a block that does not read back whole", block.firstLine);
    }
  }
}

}  // namespace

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
  CheckDataSet(*state);
  if (fchdir(startDirectory) != 0) std::abort();
  return 0;
}
