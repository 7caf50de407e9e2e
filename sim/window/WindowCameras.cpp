/*
 * Gives each camera mode the words the Match panel shows after "camera:", or "?" for a value
 * outside the enum.
 */
#include "window/WindowCameras.h"

namespace sim::window {

const char* CameraModeName(CameraMode mode) {
    switch (mode) {
        case CameraMode::Overview: return "overview of the end shot at (E: the other end)";
        case CameraMode::Orbit: return "orbit (left/right arrows)";
        case CameraMode::BehindBall: return "behind the ball";
    }
    return "?";
}

}  // namespace sim::window
