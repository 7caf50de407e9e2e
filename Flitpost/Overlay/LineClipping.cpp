#include "LineClipping.h"

#include <array>
#include <cstddef>

#include "FrameGeometry.h"
#include "ViewMath.h"

float SegmentParameter(const WorldLine& line, const Vector& point) {
    const Vector along = line.end - line.start;
    const float length = Length(along);
    return Dot(point - line.start, along) / (length * length);
}

bool IsPointOnSegment(const WorldLine& line, const Vector& point) {
    const Vector toStart = Normalized(line.start - point);
    const Vector direction = Normalized(line.end - line.start);
    const float offLine = Length(Cross(direction, toStart));
    if (static_cast<double>(offLine) > 0.001) return false;
    const float t = SegmentParameter(line, point);
    // Written so that a NaN parameter (a zero-length segment) is not on it.
    return t >= 0.0f && t <= 1.0f;
}

void DrawClippedLine(const WorldLine& line, CanvasWrapper& canvas, const ViewFrustum& frustum) {
    DrawClippedLine(line, canvas, FrameGeometry(frustum));
}

void DrawCutLine(const WorldLine& line, CanvasWrapper& canvas, const FrameGeometry& frame,
                 bool startInside, bool endInside) {
    // The line's unit direction and each plane's crossing point are what IsLineCrossingPlane and
    // IntersectLinePlane compute, worked out once here and kept for the cut below.
    const Vector direction = Normalized(line.end - line.start);
    std::array<Vector, ViewFrustum::PlaneCount> crossings{};
    std::size_t crossedCount = 0;
    for (int i = 0; i < ViewFrustum::PlaneCount; ++i) {
        // Not exactly perpendicular to the normal (a NaN direction counts as crossing).
        if (Dot(frame.UnitNormal(i), direction) == 0.0f) continue;
        const PlaneEquation& plane = frame.frustum().planes[i];
        const Vector normal{plane.X, plane.Y, plane.Z};
        const float distance = Dot(normal, line.start) + plane.W;
        const Vector crossing = line.start - direction * (distance / Dot(normal, direction));
        if (frame.Contains(crossing, 1.0f) && IsPointOnSegment(line, crossing))
            crossings[crossedCount++] = crossing;
    }
    if (crossedCount == 0) return;

    WorldLine clipped = line;
    if (startInside) {
        clipped.end = crossings[0];
    } else if (endInside) {
        clipped.start = crossings[0];
    } else {
        if (crossedCount < 2) return;
        const Vector& first = crossings[0];
        const Vector& second = crossings[1];
        // Ties go to the second listed crossing, the higher-indexed plane.
        clipped.start = Length(line.start - second) <= Length(line.start - first) ? second : first;
        clipped.end = Length(line.end - second) <= Length(line.end - first) ? second : first;
    }
    DrawWorldLine(clipped, canvas);
}
