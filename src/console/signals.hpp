// The signals that end the program, recorded by their handlers and acted on by the
// console. The program's globals are only what signal handlers must reach: this one,
// and in terminal.cpp the window-size flag and what the crash handler restores.
#pragma once

#include <signal.h>

#include <csignal>

// The signal that arrived and is not yet acted on. A global because a signal handler
// can reach nothing else: handlers only store it; the console acts on it at its next
// key read or write, and only the console clears it.
extern volatile std::sig_atomic_t PendingSignal;

// Records every signal whose default action ends the program, to be acted on at the
// next console operation: SIGINT raises the break key, SIGTERM and SIGHUP end the
// program with 128 + their number, the others (SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2,
// SIGALRM, the real-time signals, ...) end it as their default action would once the
// terminal is given back. A signal ignored when the program started (nohup) stays
// ignored. Installed without SA_RESTART so that a waiting key read wakes up. SIGXFSZ
// is ignored, so that a file too large fails as a write. The faults the program itself
// can raise (SIGSEGV and the like) are the terminal's to catch: their handler cannot
// wait for the next console operation.
void InstallSignalHandlers();

// Adds every signal that InstallSignalHandlers records to `set`.
void AddRecordedSignals(sigset_t& set);

// Ends the process as signal `number` does by default; returns only when that does
// not end it.
void EndAsSignal(int number);
