#include "cli/StopSignals.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace sim {

namespace {

// Process-wide by nature: a signal handler can reach nothing else.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void RequestStop(int signal) {
    if (stopSignal == 0) stopSignal = signal;
}

}  // namespace

void CatchStopSignals() {
#if defined(_WIN32)
    // Windows has no sigaction or SIGPIPE; its C runtime delivers Ctrl+C as SIGINT to this handler.
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
#else
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGPIPE}) sigaction(signal, &action, nullptr);
#endif
}

int StopSignal() { return stopSignal; }

}  // namespace sim
