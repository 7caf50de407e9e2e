#pragma once
// Where a player's camera may stand and look: the poses the live window offers and the views a
// run judges outlines from. Rotations in the host's units (65536 to the turn); yaw 0 looks along
// +X, 16384 along +Y; pitch up is positive.
#include "host/view/Camera.h"
#include "quorvel/ValueTypes.h"

namespace sim {

// The rotation that looks from `from` at `to`.
Rotator LookAt(const Vector& from, const Vector& to);

// Inside the field in front of the other end, facing the back wall of `end` (+1 or -1) with the
// whole wall in view.
host::CameraPose OverviewPose(int end);
// Around the centre spot at `degrees` (0: behind the negative-Y end), looking at the centre.
host::CameraPose OrbitPose(double degrees);
// Behind `ball`, looking at the back wall of `end` (+1 or -1).
host::CameraPose BehindBallPose(const Vector& ball, int end);

}  // namespace sim
