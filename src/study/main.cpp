// varno: transcribes pile-sort results and appends each subject's proximity matrix
// to a data set.
#include <clocale>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/cp437.hpp"
#include "console/session.hpp"
#include "context.hpp"
#include "state.hpp"
#include "study/program.hpp"

namespace {

constexpr std::string_view Usage =
    "Usage: varno [DEFAULTS-FILE]\n"
    "Transcribes free-sorting (pile-sort) studies. For each subject you type the id,\n"
    "the stimuli of each pile and, in a ranked study, how the piles were ranked;\n"
    "varno checks every answer and appends the subject's proximity matrix to the\n"
    "study's data set (VARNO.DAT unless the settings name another). It works in the\n"
    "current directory and needs a terminal of at least 80 x 25.\n"
    "\n"
    "  DEFAULTS-FILE  start with the settings saved in this file (such as VARNO.DFT);\n"
    "                 without it varno asks whether to read saved settings or to\n"
    "                 type them\n"
    "  --help         show this text\n"
    "  --version      show the version\n"
    "\n"
    "Keys: Enter ends an answer, Backspace erases a character and Esc the answer,\n"
    "Ctrl-R starts the current subject again, Ctrl-C ends the program.\n"
    "The data sets are read back with varno-data; the manual is man varno.\n";

// A defaults file's name that the program cannot hold.
constexpr int ExitBadArgument = 2;

}  // namespace

int main(int argc, char** argv) {
  // Names go to and come from the file system in the locale's encoding.
  std::setlocale(LC_CTYPE, "");
  std::string_view first = argc > 1 ? argv[1] : "";
  // The program keeps names in its own code page; the defaults file's name comes in
  // the locale's encoding.
  const std::optional<std::string> firstName = NameFromFileSystem(first);
  if (!firstName) {
    std::fprintf(stderr, "varno: the name %s holds a character that varno cannot keep in a file name\n", argv[1]);
    return ExitBadArgument;
  }
  std::string commandTail = *firstName;
  for (int index = 2; index < argc; ++index) {
    commandTail += ' ';
    commandTail += argv[index];
  }
  if (first == "--help") {
    std::fputs(Usage.data(), stdout);
    return 0;
  }
  if (first == "--version") {
    std::printf("varno %s\n", VARNO_VERSION);
    return 0;
  }

  // The study state is large (the 225 x 225 matrix): on the heap, for the whole run,
  // zeroed as a new one is.
  const auto studyState = std::make_unique<StudyState>();
  return RunOnConsole([&commandTail, &studyState](Console& console) {
    Context context{console, *studyState};
    RunMainRoutine(context, commandTail);
  });
}
