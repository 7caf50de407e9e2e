#pragma once
// Where the live window looks from: an overview of the end being shot at, an orbit around the
// field, or behind the ball towards the end it is aimed at (poses in match/PlayerCameras.h).
#include "host/view/Camera.h"
#include "match/PlayerCameras.h"

namespace sim::window {

enum class CameraMode { Overview, Orbit, BehindBall };
const char* CameraModeName(CameraMode mode);

// The window opens at this size, in the overview.
inline constexpr int kWindowWidth = 1280;
inline constexpr int kWindowHeight = 720;

// Where a player's camera may stand (match/PlayerCameras.h), for the window's modes.
using sim::BehindBallPose;
using sim::OrbitPose;
using sim::OverviewPose;

}  // namespace sim::window
