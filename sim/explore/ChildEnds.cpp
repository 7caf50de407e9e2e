// What the child-process backends share: how an end is told (kept here, with no Windows header, so
// that it is tested on every platform).
#include <cstdio>

#include "explore/ChildProcess.h"

namespace sim {

std::string DescribeEnd(const ChildEnd& end) {
    if (end.notStarted) return "could not be started by the system, twice";
    if (end.signal != 0) return "ended by signal " + std::to_string(end.signal);
    if (end.crashStatus != 0) {
        char status[16];
        std::snprintf(status, sizeof status, "0x%08X", static_cast<unsigned>(end.crashStatus));
        return std::string("crashed with status ") + status;
    }
    if (StoppingSignal(end) != 0)
        return "stopped by signal " + std::to_string(StoppingSignal(end)) + " (exited with status " +
               std::to_string(end.exitCode) + ")";
    return "exited with status " + std::to_string(end.exitCode);
}

int StoppingSignal(const ChildEnd& end) {
    if (end.signal != 0) return end.signal;
    // The program exits 128 + N only for a signal it caught (common/ExitStatus.h); signal numbers
    // run to 64 at most.
    if (end.exitCode > kExitSignalBase && end.exitCode <= kExitSignalBase + 64) return end.exitCode - kExitSignalBase;
    return 0;
}

}  // namespace sim
