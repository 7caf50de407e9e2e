#pragma once
// World-space lines, drawn through the frame's canvas and cut to the view volume first, so that
// only points in or on the view are projected for drawing.
//
// Conventions:
// - An endpoint is inside the view by the strict test (margin 0); a crossing point counts as on
//   the view's surface when it is inside by the widened test (margin 1).
// - A segment's parameter runs from 0 at start to 1 at end.
// - Degenerate input: a zero-length segment has a NaN direction and parameter. It crosses every
//   plane, but no point is on it, so it is drawn (as a dot) only when its point is inside.
#include "FrameGeometry.h"
#include "ViewFrustum.h"
#include "quorvel/CanvasWrapper.h"
#include "quorvel/ValueTypes.h"

struct WorldLine {
    Vector start;
    Vector end;
    // Thickness on screen, in pixels.
    float width = 1.0f;
};

// Projects end, then start, and draws between them: with the host's default thickness when
// `width` is exactly 1, at `width` otherwise.
inline void DrawWorldLine(const WorldLine& line, CanvasWrapper& canvas) {
    const Vector2F end = canvas.ProjectF(line.end);
    const Vector2F start = canvas.ProjectF(line.start);
    if (line.width == 1.0f) {
        canvas.DrawLine(start, end);
    } else {
        canvas.DrawLine(start, end, line.width);
    }
}

// ((P - start) . (end - start)) / |end - start|^2.
float SegmentParameter(const WorldLine& line, const Vector& point);

// True when P lies on the line through the segment (the cross product of the unit directions
// start->end and P->start is at most 0.001 long, compared in double) and its parameter is from 0
// to 1. P equal to start counts as on the segment (its NaN direction passes the first test).
bool IsPointOnSegment(const WorldLine& line, const Vector& point);

// Draws the part of the line inside the view, or nothing. A line with both ends inside is drawn
// unchanged. Otherwise the planes whose crossing point lies on the segment and on the view's
// surface are listed in plane order; an end outside the view is moved to the first listed
// crossing, or, with both ends outside, each end goes to the nearer of the first two listed
// crossings (to the second when equally near). Fewer crossings than outside ends draw nothing.
void DrawClippedLine(const WorldLine& line, CanvasWrapper& canvas, const ViewFrustum& frustum);
// DrawClippedLine for a line with an end outside the view (as the ends' inside tests say), with the
// frame's kept plane normals.
void DrawCutLine(const WorldLine& line, CanvasWrapper& canvas, const FrameGeometry& frame,
                 bool startInside, bool endInside);

// The same as the frustum's DrawClippedLine, with the frame's kept plane normals. Inline: the
// overlay pass runs it for every line.
inline void DrawClippedLine(const WorldLine& line, CanvasWrapper& canvas,
                            const FrameGeometry& frame) {
    const bool startInside = frame.ContainsStrictly(line.start);
    const bool endInside = frame.ContainsStrictly(line.end);
    if (startInside && endInside) {
        DrawWorldLine(line, canvas);
        return;
    }
    DrawCutLine(line, canvas, frame, startInside, endInside);
}
