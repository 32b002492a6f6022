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
    "usage: varno [DEFAULTS-FILE]\n"
    "Transcribes free-sorting (pile-sort) results and appends each subject's\n"
    "proximity matrix to a data set. DEFAULTS-FILE names a file of saved settings.\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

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
