// POSIX: SIGINT, SIGTERM and SIGPIPE caught by a handler that only keeps the first signal.
#include "cli/StopSignals.h"

#include <signal.h>

#include <atomic>
#include <initializer_list>

namespace sim {

namespace {

// Process-wide by nature: a signal handler can reach nothing else. Read by the run's watch on a
// thread of its own, so an atomic, lock-free and so safe in a handler.
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may touch only a lock-free atomic");

extern "C" void RequestStop(int signal) {
    int none = 0;
    stopSignal.compare_exchange_strong(none, signal);
}

}  // namespace

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGPIPE}) sigaction(signal, &action, nullptr);
}

int StopSignal() { return stopSignal.load(); }

}  // namespace sim
