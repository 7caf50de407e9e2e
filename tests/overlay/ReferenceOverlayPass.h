#pragma once
// The overlay pass written the plain way, kept as the reference that the plugin's pass must match
// bit for bit: every line's geometry is computed afresh (the camera's axes rebuilt from its Rotator
// for each line, every plane normal divided by its length on every test). It shares only the value
// types with the plugin; every computation is its own copy.
#include "Flitpost/Flitpost.h"
#include "Overlay/CameraRotation.h"
#include "Overlay/LineClipping.h"
#include "Overlay/ViewFrustum.h"
#include "quorvel/CameraWrapper.h"
#include "quorvel/CanvasWrapper.h"

namespace reference_pass {

Quaternion RotatorToQuaternion(const Rotator& rotation);
CameraAxes GetCameraAxes(const Quaternion& q);
ViewFrustum BuildViewFrustum(const CanvasWrapper& canvas, const Quaternion& rotation,
                             const Vector& location, float fovDegrees, float nearDistance,
                             float farDistance);
bool IsInsideFrustum(const ViewFrustum& frustum, const Vector& point, float margin);
float ScreenScaleAt(const CanvasWrapper& canvas, const ViewFrustum& frustum,
                    const CameraWrapper& camera, const Vector& point);
void DrawClippedLine(const WorldLine& line, CanvasWrapper& canvas, const ViewFrustum& frustum);
// Reads the numSlices and lineWidth settings, as the plugin's outline does.
void DrawGoalOutline(CanvasWrapper& canvas, const CameraWrapper& camera, const ViewFrustum& frustum,
                     float x, float z, float wallY);
// The whole pass of `plugin` for one frame: its match, its camera, the module variables.
void DrawGoalOverlay(Flitpost& plugin, CanvasWrapper canvas);

}  // namespace reference_pass
