// This build starts no runs of its own: the random search needs processes it can wait for in any
// order, which it has only on POSIX systems so far.
#include "explore/ChildProcess.h"

namespace sim {

int StartChild(const std::filesystem::path&, const std::vector<std::string>&, const std::filesystem::path&) {
    throw ChildFailed("this build cannot start runs of its own (--swarm needs POSIX processes)");
}

std::optional<ChildEnd> WaitForAnyChild() { return std::nullopt; }

void StopChild(int) {}

std::filesystem::path ThisProgram(const char* argv0) { return std::filesystem::absolute(argv0); }

}  // namespace sim
