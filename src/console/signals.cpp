#include "console/signals.hpp"

#include <signal.h>

#include <initializer_list>

volatile std::sig_atomic_t PendingSignal = 0;

namespace {

extern "C" void RecordSignal(int number) { PendingSignal = number; }

}  // namespace

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = RecordSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (int number : {SIGINT, SIGTERM, SIGHUP}) sigaction(number, &action, nullptr);
  // A file grown past the size limit fails its write (run-time error 101, the block cut
  // back) instead of killing the program with the terminal left raw.
  signal(SIGXFSZ, SIG_IGN);
}
