#include "GoalOutline.h"

#include <algorithm>

#include "Flitpost/ModuleState.h"
#include "LineClipping.h"

namespace {

// DrawClippedLine of the line at the width ScreenScaleAt its start gives, times lineWidth. A line
// wholly in view is drawn here, with its width measured between the projections of its ends: the
// root and division then run beside the host's projection instead of holding up the calls after.
void DrawOutlineLine(CanvasWrapper& canvas, const CameraWrapper& camera, FrameGeometry& frame,
                     const Vector& start, const Vector& end) {
    const ScaleProbe probe = ProbeScaleAt(canvas, frame, camera, start);
    const bool startInside = frame.ContainsStrictly(start);
    const bool endInside = frame.ContainsStrictly(end);
    if (startInside && endInside) {
        const Vector2F projectedEnd = canvas.ProjectF(end);
        const float width = ScaleOf(probe) * static_cast<float>(plugin_state::lineWidth);
        const Vector2F projectedStart = canvas.ProjectF(start);
        if (width == 1.0f) {
            canvas.DrawLine(projectedStart, projectedEnd);
        } else {
            canvas.DrawLine(projectedStart, projectedEnd, width);
        }
        return;
    }
    const WorldLine line{start, end, ScaleOf(probe) * static_cast<float>(plugin_state::lineWidth)};
    DrawCutLine(line, canvas, frame, startInside, endInside);
}

}  // namespace

int SlicesToDraw(int requestedSlices) { return std::min(requestedSlices, kMaxSlices); }

void DrawGoalOutline(CanvasWrapper& canvas, const CameraWrapper& camera, const ViewFrustum& frustum,
                     float x, float z, float wallY) {
    FrameGeometry frame(frustum);
    DrawGoalOutline(canvas, camera, frame, x, z, wallY);
}

void DrawGoalOutline(CanvasWrapper& canvas, const CameraWrapper& camera, FrameGeometry& frame,
                     float x, float z, float wallY) {
    const float x0 = x - kGoalHalfWidth;
    const float x1 = x + kGoalHalfWidth;
    const float top = z + kGoalHalfHeight;
    const float bottom = z - kGoalHalfHeight;

    DrawOutlineLine(canvas, camera, frame, {x0, wallY, top}, {x1, wallY, top});
    DrawOutlineLine(canvas, camera, frame, {x1, wallY, top}, {x1, wallY, bottom});
    DrawOutlineLine(canvas, camera, frame, {x1, wallY, bottom}, {x0, wallY, bottom});
    DrawOutlineLine(canvas, camera, frame, {x0, wallY, bottom}, {x0, wallY, top});

    const int slices = SlicesToDraw(plugin_state::numSlices);
    // "slices - 1 <= 0" without the subtraction, which would overflow for the lowest integer.
    if (slices <= 1) return;
    const float step = (top - bottom) / static_cast<float>(slices);
    // The height is accumulated, not recomputed from the bottom, so the lines sit where they
    // always have.
    float height = bottom + step;
    for (int i = 0; i < slices - 1; ++i) {
        DrawOutlineLine(canvas, camera, frame, {x0, wallY, height}, {x1, wallY, height});
        height = height + step;
    }
}
