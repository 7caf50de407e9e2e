// Windows: the console's control events stand for the stop signals. The system calls the handler
// on a thread of its own, so the run's thread and its watch see the stop as they would a signal's.
#include "cli/StopSignals.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>
#include <csignal>

namespace sim {

namespace {

std::atomic<int> stopSignal{0};

void RequestStop(int signal) {
    int none = 0;
    stopSignal.compare_exchange_strong(none, signal);
}

extern "C" void OnRaisedSignal(int signal) { RequestStop(signal); }

BOOL WINAPI OnConsoleControl(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
            RequestStop(SIGINT);
            return TRUE;
        case CTRL_BREAK_EVENT:
            RequestStop(SIGTERM);
            return TRUE;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            // The system ends the process as soon as this returns: it waits here while the run
            // cleans up and exits (the system gives it a few seconds at most).
            RequestStop(SIGTERM);
            ::Sleep(INFINITE);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

void CatchStopSignals() {
    ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
    // Only raise() makes a SIGTERM here; the C runtime's own SIGINT would stand between Ctrl+C and
    // the handler above.
    std::signal(SIGTERM, OnRaisedSignal);
}

int StopSignal() { return stopSignal.load(); }

}  // namespace sim
