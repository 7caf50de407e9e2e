#pragma once
// The signals that stop a run: SIGINT, SIGTERM and, where the system has it, SIGPIPE (standard
// output or a streamed output's reader went away). Caught, not fatal, so that the run stops at its
// next safe point, removes what it made and exits 128 + the signal's number. A run stuck in a
// plugin's hook never comes to a safe point: its watch (run/RunTimeLimit.h) asks StopSignal every
// few hundredths of a second and ends it from its own thread.
//
// POSIX (StopSignalsPosix.cpp): installed without SA_RESTART, so that a blocking open or write (a
// FIFO waiting for its reader) returns EINTR at once. Windows (StopSignalsWin32.cpp): the console's
// control handler plays the signals' part, on a thread the system starts for it: Ctrl+C is SIGINT;
// Ctrl+Break, the console's closing, a log-off and a shutdown are SIGTERM.
namespace sim {

void CatchStopSignals();
// The signal that asked the run to stop, 0 while none has. Safe to ask from any thread.
int StopSignal();

}  // namespace sim
