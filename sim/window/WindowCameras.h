#pragma once
// Where the live window looks from: an overview of the end being shot at, an orbit around the
// field, or behind the ball towards the end it is aimed at.
#include "host/view/Camera.h"

namespace sim::window {

enum class CameraMode { Overview, Orbit, BehindBall };
const char* CameraModeName(CameraMode mode);

// The window opens at this size, in the overview.
inline constexpr int kWindowWidth = 1280;
inline constexpr int kWindowHeight = 720;

// Inside the field in front of the other end, facing the back wall of `end` (+1 or -1) with the
// whole wall in view.
host::CameraPose OverviewPose(int end);
// Around the centre spot at `degrees` (0: behind the negative-Y end), looking at the centre.
host::CameraPose OrbitPose(double degrees);
// Behind `ball`, looking at the back wall of `end` (+1 or -1).
host::CameraPose BehindBallPose(const Vector& ball, int end);

}  // namespace sim::window
