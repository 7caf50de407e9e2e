/*
 * Builds the camera's view volume as eight corners and six planes, and answers single questions
 * about it. The canvas ratio and field of view size two rectangles across the forward axis, these
 * give the corners, and the planes are taken from the corners, so both rectangles must be placed
 * first. The point and scale tests make a FrameGeometry for one call, while the line tests work
 * straight from a plane equation.
 */
#include "ViewFrustum.h"

#include <cmath>

#include "FrameGeometry.h"
#include "ViewMath.h"

namespace {

// Degrees to radians as the overlay has always converted them.
constexpr float kDegreesToRadians = 0.017453292f;

float SignedDistance(const PlaneEquation& plane, const Vector& point) {
    return plane.X * point.X + plane.Y * point.Y + plane.Z * point.Z + plane.W;
}

Vector NormalOf(const PlaneEquation& plane) { return {plane.X, plane.Y, plane.Z}; }

}  // namespace

PlaneEquation PlaneThroughPoints(const Vector& p0, const Vector& p1, const Vector& p2) {
    const Vector normal = Normalized(Cross(p0 - p1, p2 - p1));
    // W gives p1 a signed distance of 0: with normal (0, 0, 1) and p1 at Z = 5, W is -5.
    return {normal.X, normal.Y, normal.Z, -Dot(normal, p1)};
}

ViewFrustum BuildViewFrustum(const CanvasWrapper& canvas, const Quaternion& rotation,
                             const Vector& location, float fovDegrees, float nearDistance,
                             float farDistance) {
    return BuildViewFrustumFromAxes(canvas, GetCameraAxes(rotation), location, fovDegrees,
                                    nearDistance, farDistance);
}

ViewFrustum BuildViewFrustumFromAxes(const CanvasWrapper& canvas, const CameraAxes& axes,
                                     const Vector& location, float fovDegrees, float nearDistance,
                                     float farDistance) {
    const Vector2 size = canvas.GetSize();
    const float aspect = static_cast<float>(size.X) / static_cast<float>(size.Y);
    // Width of the view per unit of distance. At 90 degrees t is 2, so a distance of 50 gives a
    // width of 100, and a 1920 by 1080 canvas makes the height 56.25.
    const float t = 2.0f * std::tan(fovDegrees * 0.5f * kDegreesToRadians);

    const float farWidth = t * farDistance;
    const float farHeight = farWidth / aspect;
    const float nearWidth = t * nearDistance;
    const float nearHeight = nearWidth / aspect;
    const Vector farCentre = location + axes.forward * farDistance;
    const Vector nearCentre = location + axes.forward * nearDistance;

    ViewFrustum frustum;
    // `first` is the index of the rectangle's top-left corner; the offsets 0 to 3 depend on the
    // order of the Corner enum.
    auto placeRectangle = [&](const Vector& centre, float width, float height, int first) {
        const Vector up = axes.up * height * 0.5f;
        const Vector right = axes.right * width * 0.5f;
        frustum.corners[first + 0] = centre + up - right;
        frustum.corners[first + 1] = centre + up + right;
        frustum.corners[first + 2] = centre - up + right;
        frustum.corners[first + 3] = centre - up - right;
    };
    placeRectangle(farCentre, farWidth, farHeight, ViewFrustum::FarTopLeft);
    placeRectangle(nearCentre, nearWidth, nearHeight, ViewFrustum::NearTopLeft);

    using F = ViewFrustum;
    const auto& c = frustum.corners;
    // The order of the corners decides which way a normal faces. Swapping the first and third
    // would turn it outward, and points in view would then test as outside.
    frustum.planes[F::Top] =
        PlaneThroughPoints(c[F::FarTopLeft], c[F::FarTopRight], c[F::NearTopLeft]);
    frustum.planes[F::Bottom] =
        PlaneThroughPoints(c[F::FarBottomRight], c[F::FarBottomLeft], c[F::NearBottomRight]);
    frustum.planes[F::Left] =
        PlaneThroughPoints(c[F::FarTopLeft], c[F::NearTopLeft], c[F::FarBottomLeft]);
    frustum.planes[F::Right] =
        PlaneThroughPoints(c[F::NearTopRight], c[F::FarTopRight], c[F::NearBottomRight]);
    frustum.planes[F::Near] =
        PlaneThroughPoints(c[F::NearTopLeft], c[F::NearTopRight], c[F::NearBottomLeft]);
    frustum.planes[F::Far] =
        PlaneThroughPoints(c[F::FarTopRight], c[F::FarTopLeft], c[F::FarBottomRight]);
    return frustum;
}

bool IsInsideFrustum(const ViewFrustum& frustum, const Vector& point, float margin) {
    return FrameGeometry(frustum).Contains(point, margin);
}

bool IsLineCrossingPlane(const PlaneEquation& plane, const Vector& start, const Vector& end) {
    const Vector normal = Normalized(NormalOf(plane));
    const Vector direction = Normalized(end - start);
    return !(Dot(normal, direction) == 0.0f);
}

// The normal's length cancels in distance / approach, so it need not be a unit one. For normal (0,
// 0, 2) and W = -10, a line going up from the origin has distance -10 and approach 2, and meets
// the plane at Z = 5.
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
