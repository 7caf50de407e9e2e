#pragma once
// The overlay's geometry stated one test at a time, for tests and benchmarks: the view volume
// from a bare orientation, its point and plane tests, the screen scale and the clipped and outlined
// drawing from a bare frustum. The plugin's own pass builds one FrameGeometry a frame and goes
// through it; these give the same bits, and stay out of the library players load.
#include "Overlay/FrameGeometry.h"
#include "Overlay/LineClipping.h"
#include "Overlay/ViewFrustum.h"
#include "quorvel/CameraWrapper.h"
#include "quorvel/CanvasWrapper.h"
#include "quorvel/ValueTypes.h"

// The view volume of a camera with the given orientation (BuildViewFrustumFromAxes of its axes).
ViewFrustum BuildViewFrustum(const CanvasWrapper& canvas, const Quaternion& rotation,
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

// Draws the part of the line inside the view, or nothing: a line with both ends inside unchanged,
// any other as DrawCutLine cuts it.
void DrawClippedLine(const WorldLine& line, CanvasWrapper& canvas, const FrameGeometry& frame);
void DrawClippedLine(const WorldLine& line, CanvasWrapper& canvas, const ViewFrustum& frustum);

// DrawGoalOutline within a frame of its own for `frustum`.
void DrawGoalOutline(CanvasWrapper& canvas, const CameraWrapper& camera, const ViewFrustum& frustum,
                     float x, float z, float wallY);
