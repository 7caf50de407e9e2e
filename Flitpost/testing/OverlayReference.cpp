/*
 * Lets the overlay geometry be called with a bare orientation or frustum. The frustum overloads
 * make a FrameGeometry that lasts for one call and pass it to the routine taking a frame, while
 * the plane tests work directly on a PlaneEquation.
 */
#include "testing/OverlayReference.h"

#include "Overlay/CameraRotation.h"
#include "Overlay/GoalOutline.h"
#include "Overlay/ViewMath.h"

namespace {

float SignedDistance(const PlaneEquation& plane, const Vector& point) {
    return plane.X * point.X + plane.Y * point.Y + plane.Z * point.Z + plane.W;
}

Vector NormalOf(const PlaneEquation& plane) { return {plane.X, plane.Y, plane.Z}; }

}  // namespace

ViewFrustum BuildViewFrustum(const CanvasWrapper& canvas, const Quaternion& rotation,
                             const Vector& location, float fovDegrees, float nearDistance,
                             float farDistance) {
    return BuildViewFrustumFromAxes(canvas, GetCameraAxes(rotation), location, fovDegrees,
                                    nearDistance, farDistance);
}

bool IsInsideFrustum(const ViewFrustum& frustum, const Vector& point, float margin) {
    return FrameGeometry(frustum).Contains(point, margin);
}

bool IsLineCrossingPlane(const PlaneEquation& plane, const Vector& start, const Vector& end) {
    const Vector normal = Normalized(NormalOf(plane));
    const Vector direction = Normalized(end - start);
    return !(Dot(normal, direction) == 0.0f);
}

// With the plane X = 4 (normal (1, 0, 0), W = -4) and a line from the origin along X, distance is
// -4 and approach 1, so the result is (4, 0, 0).
Vector IntersectLinePlane(const PlaneEquation& plane, const Vector& start, const Vector& end) {
    const Vector direction = Normalized(end - start);
    const float distance = SignedDistance(plane, start);
    const float approach = Dot(NormalOf(plane), direction);
    return start - direction * (distance / approach);
}

float ScreenScaleAt(const CanvasWrapper& canvas, const ViewFrustum& frustum,
                    const CameraWrapper& camera, const Vector& point) {
    FrameGeometry frame(frustum);
    return ScreenScaleAt(canvas, frame, camera, point);
}

void DrawClippedLine(const WorldLine& line, CanvasWrapper& canvas, const FrameGeometry& frame) {
    const bool startInside = frame.ContainsStrictly(line.start);
    const bool endInside = frame.ContainsStrictly(line.end);
    // A line wholly in view normally has no crossing on it, and DrawCutLine draws nothing without
    // one, so it has to be drawn here.
    if (startInside && endInside) {
        DrawWorldLine(line, canvas);
        return;
    }
    DrawCutLine(line, canvas, frame, startInside, endInside);
}

void DrawClippedLine(const WorldLine& line, CanvasWrapper& canvas, const ViewFrustum& frustum) {
    DrawClippedLine(line, canvas, FrameGeometry(frustum));
}

void DrawGoalOutline(CanvasWrapper& canvas, const CameraWrapper& camera, const ViewFrustum& frustum,
                     float x, float z, float wallY) {
    // A named local, since the overload called next takes a non-const reference; one frame serves
    // all lines of the outline.
    FrameGeometry frame(frustum);
    DrawGoalOutline(canvas, camera, frame, x, z, wallY);
}
