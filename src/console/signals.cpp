#include "console/signals.hpp"

#include <vector>

volatile std::sig_atomic_t PendingSignal = 0;

namespace {

extern "C" void RecordSignal(int number) { PendingSignal = number; }

// The signals that end the program by default and are safe to act on later.
const std::vector<int>& RecordedSignals() {
  static const std::vector<int> signals = [] {
    std::vector<int> list = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2,
                             SIGALRM, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGXCPU};
#ifdef SIGSTKFLT
    list.push_back(SIGSTKFLT);
#endif
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) list.push_back(number);
    return list;
  }();
  return signals;
}

}  // namespace

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = RecordSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (int number : RecordedSignals()) {
    struct sigaction previous {};
    if (sigaction(number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    sigaction(number, &action, nullptr);
  }
  // A file grown past the size limit fails its write (run-time error 101, the block cut
  // back) instead of killing the program with the terminal left raw.
  signal(SIGXFSZ, SIG_IGN);
}

void AddRecordedSignals(sigset_t& set) {
  for (int number : RecordedSignals()) sigaddset(&set, number);
}

void EndAsSignal(int number) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(number, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(number);
}
