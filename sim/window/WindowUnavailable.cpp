// Builds without OpenGL (Windows) have no live window: --window is refused as bad usage.
#include <cstdio>

#include "common/ExitStatus.h"
#include "window/Window.h"

namespace sim {

int HandOverToWindowProgram(char**) {
    std::fprintf(stderr, "flitpost-sim: --window: this build has no live window (it needs GLFW and OpenGL)\n");
    return kExitUsageOrIo;
}

}  // namespace sim
