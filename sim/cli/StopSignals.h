#pragma once
// The signals that stop a run: SIGINT, SIGTERM and, where the system has it, SIGPIPE (standard
// output or a streamed output's reader went away). Caught, not fatal, so that the run stops at its
// next safe point, removes what it made and exits 128 + the signal's number. Installed without
// SA_RESTART: a blocking open or write (a FIFO waiting for its reader) returns EINTR at once.
namespace sim {

void CatchStopSignals();
// The signal that asked the run to stop, 0 while none has.
int StopSignal();

}  // namespace sim
