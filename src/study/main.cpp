// varno: transcribes pile-sort results and appends each subject's proximity matrix
// to a data set.
#include <cstdio>
#include <string>
#include <string_view>

#include "console/console.hpp"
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

// The study state is large (the 225 x 225 matrix); it lives for the whole run.
StudyState studyState;

}  // namespace

int main(int argc, char** argv) {
  std::string commandTail;
  for (int index = 1; index < argc; ++index) {
    if (index > 1) commandTail += ' ';
    commandTail += argv[index];
  }
  std::string_view first = argc > 1 ? argv[1] : "";
  if (first == "--help") {
    std::fputs(Usage.data(), stdout);
    return 0;
  }
  if (first == "--version") {
    std::printf("varno %s\n", VARNO_VERSION);
    return 0;
  }

  return RunOnConsole([&commandTail](Console& console) {
    Context context{console, studyState};
    RunMainRoutine(context, commandTail);
  });
}
