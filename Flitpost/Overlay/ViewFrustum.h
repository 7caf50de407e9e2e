#pragma once
// The camera's view volume, built once per frame, and the point, plane and scale tests on it.
//
// Conventions:
// - A PlaneEquation's signed distance of P is X*P.X + Y*P.Y + Z*P.Z + W, positive on the side the
//   normal points to. Built planes have unit normals.
// - ViewFrustum::planes are in the order top, bottom, left, right, near, far, and every normal
//   points into the volume (near's is the camera's forward axis, far's its opposite). Callers rely
//   on the order: the screen scale reads the top plane, the clipper breaks ties by plane index.
// - ViewFrustum::corners are the far rectangle then the near one, each top-left, top-right,
//   bottom-right, bottom-left as the camera sees them (top along its up axis, right along its
//   right axis).
// - Strict tests: a point exactly on a plane is outside with margin 0.
// - Degenerate input is not trapped; non-finite values flow on: a zero-length segment has a NaN
//   direction, so it crosses every plane; a NaN signed distance counts as inside; a canvas height
//   of 0 makes the aspect infinite and the volume flat (top and bottom become one plane facing
//   both ways, the other four NaN), so no point is inside with margin 0.
#include <array>

#include "CameraRotation.h"
#include "quorvel/CameraWrapper.h"
#include "quorvel/CanvasWrapper.h"
#include "quorvel/ValueTypes.h"

struct PlaneEquation {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
    float W = 0.0f;
};

struct ViewFrustum {
    enum Plane { Top = 0, Bottom, Left, Right, Near, Far, PlaneCount };
    enum Corner {
        FarTopLeft = 0,
        FarTopRight,
        FarBottomRight,
        FarBottomLeft,
        NearTopLeft,
        NearTopRight,
        NearBottomRight,
        NearBottomLeft,
        CornerCount
    };

    std::array<Vector, CornerCount> corners{};
    std::array<PlaneEquation, PlaneCount> planes{};
};

// The plane through three points, normal along (p0 - p1) x (p2 - p1), divided by its length.
// Collinear points give a NaN plane.
PlaneEquation PlaneThroughPoints(const Vector& p0, const Vector& p1, const Vector& p2);

// The view volume of a camera with the given orientation, location and horizontal field of view
// in degrees, between the near and far distances along its forward axis. The vertical extent
// follows the canvas's width-to-height ratio (square pixels).
ViewFrustum BuildViewFrustum(const CanvasWrapper& canvas, const Quaternion& rotation,
                             const Vector& location, float fovDegrees, float nearDistance,
                             float farDistance);
// The same, from the camera's axes (GetCameraAxes of its orientation) when they are at hand.
ViewFrustum BuildViewFrustumFromAxes(const CanvasWrapper& canvas, const CameraAxes& axes,
                                     const Vector& location, float fovDegrees, float nearDistance,
                                     float farDistance);

// True when the point lies strictly inside every plane moved outward by `margin` world units.
// Each plane's normal is renormalised on every test (FrameGeometry keeps them for a whole frame).
bool IsInsideFrustum(const ViewFrustum& frustum, const Vector& point, float margin);

// False only when the segment's direction is exactly perpendicular to the plane's normal; the
// crossing may lie anywhere on the infinite line.
bool IsLineCrossingPlane(const PlaneEquation& plane, const Vector& start, const Vector& end);

// Where the infinite line through start and end meets the plane. A parallel line gives
// non-finite components.
Vector IntersectLinePlane(const PlaneEquation& plane, const Vector& start, const Vector& end);

// Screen pixels per world unit at `point`, measured over 100 units along the camera's up axis
// (downward instead when 100 units up lies a unit or more beyond the top plane). Never negative;
// a degenerate or non-finite projection gives 0.
float ScreenScaleAt(const CanvasWrapper& canvas, const ViewFrustum& frustum,
                    const CameraWrapper& camera, const Vector& point);
