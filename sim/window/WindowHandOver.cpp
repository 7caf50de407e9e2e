/*
 * Replaces the running process with the flitpost-sim-window beside it, same arguments; the
 * function returns only when that fails.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/ExitStatus.h"
#include "window/Window.h"

namespace sim {

int HandOverToWindowProgram(char** argv) {
    std::error_code error;
    // Resolved from the link, not argv[0], so the working directory and PATH don't matter.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        std::fprintf(stderr, "flitpost-sim: cannot find this program's folder: %s\n", error.message().c_str());
        return kExitUsageOrIo;
    }
    const std::filesystem::path window = self.parent_path() / "flitpost-sim-window";
    // Returns only on failure, hence no check below; argv must end with a null pointer.
    execv(window.c_str(), argv);
    std::fprintf(stderr, "flitpost-sim: --window needs %s (the target flitpost-sim-window): %s\n",
                 window.c_str(), std::strerror(errno));
    return kExitUsageOrIo;
}

}  // namespace sim
