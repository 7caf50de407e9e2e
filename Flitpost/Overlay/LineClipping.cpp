#include "LineClipping.h"

#include <array>
#include <cstddef>

#include "ViewMath.h"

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
    const bool startInside = IsInsideFrustum(frustum, line.start, 0.0f);
    const bool endInside = IsInsideFrustum(frustum, line.end, 0.0f);
    if (startInside && endInside) {
        DrawWorldLine(line, canvas);
        return;
    }

    std::array<int, ViewFrustum::PlaneCount> crossed{};
    std::size_t crossedCount = 0;
    for (int i = 0; i < ViewFrustum::PlaneCount; ++i) {
        const PlaneEquation& plane = frustum.planes[i];
        if (!IsLineCrossingPlane(plane, line.start, line.end)) continue;
        const Vector crossing = IntersectLinePlane(plane, line.start, line.end);
        if (IsInsideFrustum(frustum, crossing, 1.0f) && IsPointOnSegment(line, crossing))
            crossed[crossedCount++] = i;
    }
    if (crossedCount == 0) return;

    auto crossingWith = [&](std::size_t listed) {
        return IntersectLinePlane(frustum.planes[crossed[listed]], line.start, line.end);
    };
    WorldLine clipped = line;
    if (startInside) {
        clipped.end = crossingWith(0);
    } else if (endInside) {
        clipped.start = crossingWith(0);
    } else {
        if (crossedCount < 2) return;
        const Vector first = crossingWith(0);
        const Vector second = crossingWith(1);
        // Ties go to the second listed crossing, the higher-indexed plane.
        clipped.start = Length(line.start - second) <= Length(line.start - first) ? second : first;
        clipped.end = Length(line.end - second) <= Length(line.end - first) ? second : first;
    }
    DrawWorldLine(clipped, canvas);
}
