// The one global of the program: the signal that arrived and is not yet acted on.
// Handlers only store it; the console acts on it at its next key read or write.
#pragma once

#include <csignal>

extern volatile std::sig_atomic_t PendingSignal;

// SIGINT raises the break key; SIGTERM and SIGHUP end the program at the next console
// operation. Installed without SA_RESTART so that a waiting key read wakes up.
// SIGXFSZ is ignored, so that a file too large fails as a write.
void InstallSignalHandlers();
