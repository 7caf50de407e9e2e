// Windows has no fork and no way to wait for any child with a limit of its own: a run is a process
// started anew, waited for a tenth of a second at a time, and ended with TerminateProcess.
#include "explore/ChildProcess.h"

namespace sim {

int StartRun(const std::filesystem::path& program, const std::vector<std::string>& arguments,
             const std::filesystem::path& output, const PlayInChild&) {
    return StartChild(program, arguments, output);
}

std::optional<ChildEnd> WaitForAnyChildFor(double) { return WaitForAnyChild(); }

void KillChild(int id) { StopChild(id); }

}  // namespace sim
