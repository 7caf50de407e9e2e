// The per-frame draw pass: the outline of each switched-on relocated goal, in the chosen colour,
// cut to the camera's view.
#include <cstdint>

#include "Flitpost/Flitpost.h"
#include "Flitpost/ModuleState.h"
#include "FrameGeometry.h"
#include "GoalOutline.h"
#include "ViewFrustum.h"

namespace {

constexpr float kNearDistance = 50.0f;
constexpr float kFarDistance = 20000.0f;

}  // namespace

void Flitpost::DrawGoalOverlay(CanvasWrapper canvas) {
    using namespace plugin_state;
    if (!renderGoals) return;
    const ServerWrapper server = GetMatchServer();
    if (!server) return;
    const CameraWrapper camera = hostGame->GetCamera();
    if (camera.IsNull()) return;

    const float fov = camera.GetFOV();
    const Vector location = camera.GetLocation();
    const Rotator rotation = camera.GetRotation();
    // The axes the frustum is built on also serve every line's screen scale while the camera
    // keeps reporting this rotation.
    const CameraAxes axes = GetCameraAxes(RotatorToQuaternion(rotation));
    FrameGeometry frame(
        BuildViewFrustumFromAxes(canvas, axes, location, fov, kNearDistance, kFarDistance), rotation,
        axes);

    // Set on every pass that gets this far, also when neither goal is switched on.
    canvas.SetColor(lineColor);
    if (blueGoalEnabled) {
        // Negated in 64 bits: the setting is unbounded and INT32_MIN has no 32-bit negation.
        const float wallY = static_cast<float>(-static_cast<std::int64_t>(backWallLocation));
        DrawGoalOutline(canvas, camera, frame, blueGoalLocation.X, blueGoalLocation.Z, wallY);
    }
    if (orangeGoalEnabled) {
        DrawGoalOutline(canvas, camera, frame, orangeGoalLocation.X, orangeGoalLocation.Z,
                        static_cast<float>(backWallLocation));
    }
}
