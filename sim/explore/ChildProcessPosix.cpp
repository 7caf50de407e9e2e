#include "explore/ChildProcess.h"

namespace sim {

// Every run is played by a worker this process forked (RunPlayers): nothing is started twice.
int ChildRestarts() { return 0; }

std::filesystem::path ThisProgram(const char* argv0) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::absolute(argv0) : self;
}

}  // namespace sim
