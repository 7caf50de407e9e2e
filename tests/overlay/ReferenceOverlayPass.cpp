/*
 * Draws the goal outlines for one frame, doing the camera, clipping and line-width arithmetic
 * itself and leaving projection and line output to the canvas. DrawGoalOverlay turns the camera's
 * rotation, position and field of view into a volume bounded by planes, sets the colour and passes
 * each enabled goal to DrawGoalOutline. The outline's world-space lines are given a pixel width,
 * cut to the volume and then projected. The clipping relies on plane normals that point into the
 * volume, so a positive signed distance means the inner side.
 */
#include "ReferenceOverlayPass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "Flitpost/ModuleState.h"

// Calls are qualified: argument-dependent lookup would also find the plugin's functions of the
// same names.
namespace reference_pass {

namespace {

float Dot(const Vector& a, const Vector& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
Vector Cross(const Vector& a, const Vector& b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
float Length(const Vector& v) { return std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z); }
Vector Normalized(const Vector& v) { return v / Length(v); }

Quaternion HamiltonProduct(const Quaternion& a, const Quaternion& b) {
    Quaternion r;
    r.X = a.W * b.X + a.X * b.W + a.Y * b.Z - a.Z * b.Y;
    r.Y = a.W * b.Y - a.X * b.Z + a.Y * b.W + a.Z * b.X;
    r.Z = a.W * b.Z + a.X * b.Y - a.Y * b.X + a.Z * b.W;
    r.W = a.W * b.W - a.X * b.X - a.Y * b.Y - a.Z * b.Z;
    return r;
}

// Computes q * v * conjugate(q), with v as a quaternion of zero W. The conjugate equals the
// inverse for a unit q; another length would scale the result by its square.
Vector RotateByQuaternion(const Quaternion& q, const Vector& v) {
    const Quaternion conjugate{-q.X, -q.Y, -q.Z, q.W};
    const Quaternion pure{v.X, v.Y, v.Z, 0.0f};
    const Quaternion rotated =
        reference_pass::HamiltonProduct(reference_pass::HamiltonProduct(q, pure), conjugate);
    return {rotated.X, rotated.Y, rotated.Z};
}

float SignedDistance(const PlaneEquation& plane, const Vector& point) {
    return plane.X * point.X + plane.Y * point.Y + plane.Z * point.Z + plane.W;
}

Vector NormalOf(const PlaneEquation& plane) { return {plane.X, plane.Y, plane.Z}; }

// p1 is the corner shared by the two edges, and the point order decides which way the normal
// faces: swapping p0 and p2 flips it. The normal has unit length, so SignedDistance gives world
// units.
PlaneEquation PlaneThroughPoints(const Vector& p0, const Vector& p1, const Vector& p2) {
    const Vector normal = reference_pass::Normalized(reference_pass::Cross(p0 - p1, p2 - p1));
    return {normal.X, normal.Y, normal.Z, -reference_pass::Dot(normal, p1)};
}

// Tests for parallelism alone, treating the line as endless; IsPointOnSegment checks the ends. It
// must come before IntersectLinePlane, which divides by the dot product of normal and direction.
bool IsLineCrossingPlane(const PlaneEquation& plane, const Vector& start, const Vector& end) {
    const Vector normal = reference_pass::Normalized(reference_pass::NormalOf(plane));
    const Vector direction = reference_pass::Normalized(end - start);
    return !(reference_pass::Dot(normal, direction) == 0.0f);
}

// For a plane at X = 50 facing +X, with start at X = 0 and end at X = 100, distance is -50 and
// approach is 1, so the result is 0 - (-50) = 50.
Vector IntersectLinePlane(const PlaneEquation& plane, const Vector& start, const Vector& end) {
    const Vector direction = reference_pass::Normalized(end - start);
    const float distance = reference_pass::SignedDistance(plane, start);
    const float approach = reference_pass::Dot(reference_pass::NormalOf(plane), direction);
    return start - direction * (distance / approach);
}

void DrawWorldLine(const WorldLine& line, CanvasWrapper& canvas) {
    const Vector2F end = canvas.ProjectF(line.end);
    const Vector2F start = canvas.ProjectF(line.start);
    if (line.width == 1.0f) {
        canvas.DrawLine(start, end);
    } else {
        canvas.DrawLine(start, end, line.width);
    }
}

float SegmentParameter(const WorldLine& line, const Vector& point) {
    const Vector along = line.end - line.start;
    const float length = reference_pass::Length(along);
    return reference_pass::Dot(point - line.start, along) / (length * length);
}

bool IsPointOnSegment(const WorldLine& line, const Vector& point) {
    const Vector toStart = reference_pass::Normalized(line.start - point);
    const Vector direction = reference_pass::Normalized(line.end - line.start);
    // The sine of the angle between two unit vectors, so the 0.001 limit allows about 1 unit of
    // sideways error at 1000 units from start. It is also near zero beyond either end, which is
    // why the range test follows.
    const float offLine = reference_pass::Length(reference_pass::Cross(direction, toStart));
    // When point coincides with start, toStart is NaN and this comparison is false, so the point
    // reaches the range test with t = 0 and is accepted. A zero-length line makes t NaN and is
    // rejected there.
    if (static_cast<double>(offLine) > 0.001) return false;
    const float t = reference_pass::SegmentParameter(line, point);
    return t >= 0.0f && t <= 1.0f;
}

void DrawOutlineLine(CanvasWrapper& canvas, const CameraWrapper& camera, const ViewFrustum& frustum,
                     const Vector& start, const Vector& end) {
    WorldLine line{start, end, 1.0f};
    // The width is measured at the unclipped start and kept for the whole line, so a receding line
    // does not taper. At half a pixel per unit, a lineWidth of 4 gives 2 pixels.
    line.width = reference_pass::ScreenScaleAt(canvas, frustum, camera, line.start) *
                 static_cast<float>(plugin_state::lineWidth);
    reference_pass::DrawClippedLine(line, canvas, frustum);
}

}  // namespace

// Rotator units count 65536 to a full turn, so the factor pi / 65536 yields half angles in
// radians. A yaw of 16384 gives pi / 4 and q = (0, 0, 0.707, 0.707), which turns +X into +Y.
Quaternion RotatorToQuaternion(const Rotator& rotation) {
    const float halfPitch = static_cast<float>(rotation.Pitch) * 4.7936912e-5f;
    const float halfYaw = static_cast<float>(rotation.Yaw) * 4.7936912e-5f;
    const float halfRoll = static_cast<float>(rotation.Roll) * 4.7936912e-5f;
    const float sP = std::sin(halfPitch);
    const float cP = std::cos(halfPitch);
    const float sY = std::sin(halfYaw);
    const float cY = std::cos(halfYaw);
    const float sR = std::sin(halfRoll);
    const float cR = std::cos(halfRoll);

    Quaternion q;
    q.X = cR * sP * sY - sR * cP * cY;
    q.Y = -cR * sP * cY - sR * cP * sY;
    q.Z = cR * cP * sY - sR * sP * cY;
    q.W = cR * cP * cY + sR * sP * sY;
    return q;
}

// At zero rotation forward is +X, right is +Y and up is +Z. Normalizing removes the length error
// left by the float products.
CameraAxes GetCameraAxes(const Quaternion& q) {
    CameraAxes axes;
    axes.forward =
        reference_pass::Normalized(reference_pass::RotateByQuaternion(q, Vector(1.0f, 0.0f, 0.0f)));
    axes.right =
        reference_pass::Normalized(reference_pass::RotateByQuaternion(q, Vector(0.0f, 1.0f, 0.0f)));
    axes.up =
        reference_pass::Normalized(reference_pass::RotateByQuaternion(q, Vector(0.0f, 0.0f, 1.0f)));
    return axes;
}

ViewFrustum BuildViewFrustum(const CanvasWrapper& canvas, const Quaternion& rotation,
                             const Vector& location, float fovDegrees, float nearDistance,
                             float farDistance) {
    const CameraAxes axes = reference_pass::GetCameraAxes(rotation);
    const Vector2 size = canvas.GetSize();
    const float aspect = static_cast<float>(size.X) / static_cast<float>(size.Y);
    // The field of view is horizontal: t is the view's width per unit of depth. At 90 degrees t is
    // 2, so on a 1920 x 1080 canvas the far rectangle at 20000 measures 40000 x 22500.
    const float t = 2.0f * std::tan(fovDegrees * 0.5f * 0.017453292f);

    const float farWidth = t * farDistance;
    const float farHeight = farWidth / aspect;
    const float nearWidth = t * nearDistance;
    const float nearHeight = nearWidth / aspect;
    const Vector farCentre = location + axes.forward * farDistance;
    const Vector nearCentre = location + axes.forward * nearDistance;

    ViewFrustum frustum;
    // Corners run clockwise from the top left as the camera sees them, and this order must match
    // the corner enumerators used for the planes below.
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
    // The points are ordered so that the normals face inwards; the top plane's leans down and
    // forward. Swapping two points of a triple would make IsInsideFrustum reject what is in view.
    frustum.planes[F::Top] =
        reference_pass::PlaneThroughPoints(c[F::FarTopLeft], c[F::FarTopRight], c[F::NearTopLeft]);
    frustum.planes[F::Bottom] = reference_pass::PlaneThroughPoints(
        c[F::FarBottomRight], c[F::FarBottomLeft], c[F::NearBottomRight]);
    frustum.planes[F::Left] = reference_pass::PlaneThroughPoints(
        c[F::FarTopLeft], c[F::NearTopLeft], c[F::FarBottomLeft]);
    frustum.planes[F::Right] = reference_pass::PlaneThroughPoints(
        c[F::NearTopRight], c[F::FarTopRight], c[F::NearBottomRight]);
    frustum.planes[F::Near] = reference_pass::PlaneThroughPoints(
        c[F::NearTopLeft], c[F::NearTopRight], c[F::NearBottomLeft]);
    frustum.planes[F::Far] = reference_pass::PlaneThroughPoints(c[F::FarTopRight], c[F::FarTopLeft],
                                                                c[F::FarBottomRight]);
    return frustum;
}

// A positive margin moves the planes outwards by that many units. With margin 0, a point exactly
// on a plane counts as outside.
bool IsInsideFrustum(const ViewFrustum& frustum, const Vector& point, float margin) {
    for (const PlaneEquation& plane : frustum.planes) {
        const Vector normal = reference_pass::Normalized(reference_pass::NormalOf(plane));
        const float distance = reference_pass::Dot(normal, point) + plane.W + margin;
        if (distance <= 0.0f) return false;
    }
    return true;
}

// Gives pixels per world unit at point, by projecting it and a second point 100 units along the
// camera's up axis. Both have the same depth, so perspective does not distort the ratio: 50 pixels
// apart means 0.5.
float ScreenScaleAt(const CanvasWrapper& canvas, const ViewFrustum& frustum,
                    const CameraWrapper& camera, const Vector& point) {
    const Vector up =
        reference_pass::GetCameraAxes(reference_pass::RotatorToQuaternion(camera.GetRotation())).up;
    const Vector2F a = canvas.ProjectF(point);
    const Vector above = point + up * 100.0f;
    // Steps up unless that ends 1 unit or more beyond the top plane, and steps down otherwise.
    const Vector offset =
        reference_pass::SignedDistance(frustum.planes[ViewFrustum::Top], above) + 1.0f > 0.0f
            ? above
            : point - up * 100.0f;
    const Vector2F b = canvas.ProjectF(offset);
    const float dy = b.Y - a.Y;
    const float dx = b.X - a.X;
    const float scale = std::sqrt(dy * dy + dx * dx) / 100.0f;
    // A square root is not negative, so this matters for NaN: the comparison fails and the width
    // becomes 0.
    return scale > 0.0f ? scale : 0.0f;
}

void DrawClippedLine(const WorldLine& line, CanvasWrapper& canvas, const ViewFrustum& frustum) {
    const bool startInside = reference_pass::IsInsideFrustum(frustum, line.start, 0.0f);
    const bool endInside = reference_pass::IsInsideFrustum(frustum, line.end, 0.0f);
    if (startInside && endInside) {
        reference_pass::DrawWorldLine(line, canvas);
        return;
    }

    // Holds plane indices in enumerator order, not in order along the line. A plane is entered at
    // most once, so the array cannot overflow.
    std::array<int, ViewFrustum::PlaneCount> crossed{};
    std::size_t crossedCount = 0;
    for (int i = 0; i < ViewFrustum::PlaneCount; ++i) {
        const PlaneEquation& plane = frustum.planes[i];
        if (!reference_pass::IsLineCrossingPlane(plane, line.start, line.end)) continue;
        const Vector crossing = reference_pass::IntersectLinePlane(plane, line.start, line.end);
        // A crossing lies on its own plane, where rounding can put it on either side and zero
        // distance counts as outside; the 1-unit margin keeps it from being rejected.
        if (reference_pass::IsInsideFrustum(frustum, crossing, 1.0f) &&
            reference_pass::IsPointOnSegment(line, crossing))
            crossed[crossedCount++] = i;
    }
    if (crossedCount == 0) return;

    auto crossingWith = [&](std::size_t listed) {
        return reference_pass::IntersectLinePlane(frustum.planes[crossed[listed]], line.start,
                                                  line.end);
    };
    WorldLine clipped = line;
    // The volume is convex, so a line with one end inside leaves it once. Near an edge two planes
    // may be listed for that exit, and the first is taken.
    if (startInside) {
        clipped.end = crossingWith(0);
    } else if (endInside) {
        clipped.start = crossingWith(0);
    } else {
        // With both ends outside, an entry and an exit are needed, and each end takes the nearer
        // one. A line from Y = -500 to 500 that crosses the sides at -100 and 100 starts at -100
        // (400 away, not 600) and ends at 100.
        if (crossedCount < 2) return;
        const Vector first = crossingWith(0);
        const Vector second = crossingWith(1);
        clipped.start = reference_pass::Length(line.start - second) <=
                                reference_pass::Length(line.start - first)
                            ? second
                            : first;
        clipped.end =
            reference_pass::Length(line.end - second) <= reference_pass::Length(line.end - first)
                ? second
                : first;
    }
    reference_pass::DrawWorldLine(clipped, canvas);
}

void DrawGoalOutline(CanvasWrapper& canvas, const CameraWrapper& camera, const ViewFrustum& frustum,
                     float x, float z, float wallY) {
    const float x0 = x - 893.0f;
    const float x1 = x + 893.0f;
    const float top = z + 321.0f;
    const float bottom = z - 321.0f;

    reference_pass::DrawOutlineLine(canvas, camera, frustum, {x0, wallY, top}, {x1, wallY, top});
    reference_pass::DrawOutlineLine(canvas, camera, frustum, {x1, wallY, top}, {x1, wallY, bottom});
    reference_pass::DrawOutlineLine(canvas, camera, frustum, {x1, wallY, bottom},
                                    {x0, wallY, bottom});
    reference_pass::DrawOutlineLine(canvas, camera, frustum, {x0, wallY, bottom}, {x0, wallY, top});

    // At most 642 bands, one per world unit of the goal's height.
    const int slices = std::min(plugin_state::numSlices, 642);
    // A count of 1, 0 or less leaves just the four edges and keeps the division below from meeting
    // zero.
    if (slices <= 1) return;
    const float step = (top - bottom) / static_cast<float>(slices);
    // Starts one step up and stops one step short of the top, since the edges cover both. Ten
    // slices give a step of 64.2 and nine lines, 13 with the edges.
    float height = bottom + step;
    for (int i = 0; i < slices - 1; ++i) {
        reference_pass::DrawOutlineLine(canvas, camera, frustum, {x0, wallY, height},
                                        {x1, wallY, height});
        height = height + step;
    }
}

// The early returns come before SetColor, so a stopped pass leaves the canvas untouched; with
// renderGoals off, the server and camera are not asked for either.
void DrawGoalOverlay(Flitpost& plugin, CanvasWrapper canvas) {
    using namespace plugin_state;
    if (!renderGoals) return;
    const ServerWrapper server = plugin.GetMatchServer();
    if (!server) return;
    const CameraWrapper camera = plugin.hostGame->GetCamera();
    if (camera.IsNull()) return;

    const float fov = camera.GetFOV();
    const Vector location = camera.GetLocation();
    const Rotator rotation = camera.GetRotation();
    const ViewFrustum frustum = reference_pass::BuildViewFrustum(
        canvas, reference_pass::RotatorToQuaternion(rotation), location, fov, 50.0f, 20000.0f);

    // Set once ahead of both switches, so it happens even when neither goal is drawn.
    canvas.SetColor(lineColor);
    if (blueGoalEnabled) {
        // Widened before negating because -INT32_MIN does not fit in 32 bits; in 64 bits it is
        // 2147483648. The wall setting alone gives the goal's Y, and the spot's own Y is ignored.
        const float wallY = static_cast<float>(-static_cast<std::int64_t>(backWallLocation));
        reference_pass::DrawGoalOutline(canvas, camera, frustum, blueGoalLocation.X,
                                        blueGoalLocation.Z, wallY);
    }
    if (orangeGoalEnabled) {
        reference_pass::DrawGoalOutline(canvas, camera, frustum, orangeGoalLocation.X,
                                        orangeGoalLocation.Z, static_cast<float>(backWallLocation));
    }
}

}  // namespace reference_pass
