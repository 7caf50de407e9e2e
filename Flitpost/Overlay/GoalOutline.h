#pragma once
// One relocated goal drawn on its back wall: the rectangle's four edges, then horizontal slice
// lines dividing it into bands of equal height, each line clipped to the view.
#include "FrameGeometry.h"
#include "ViewFrustum.h"
#include "quorvel/CameraWrapper.h"
#include "quorvel/CanvasWrapper.h"

// Half the width and half the height of a relocated goal, in world units.
inline constexpr float kGoalHalfWidth = 893.0f;
inline constexpr float kGoalHalfHeight = 321.0f;

// The most bands an outline is divided into: one per world unit of the goal's height. The slice
// count is a free settings variable, and every slice line costs clipping and two projections per
// frame, so larger counts draw as this many bands (kMaxSlices - 1 slice lines).
inline constexpr int kMaxSlices = 642;

// The number of bands drawn for a requested slice count; counts up to kMaxSlices are kept.
int SlicesToDraw(int requestedSlices);

// Draws the goal centred on (x, z) in the plane Y = wallY. Edges first, in the order top edge
// (x0 to x1), the x1 side down, the bottom edge back to x0, the x0 side up; then the slice lines
// from the bottom upward, each from the x0 side to the x1 side. Every line's width is the screen
// scale at its start times the lineWidth setting. Reads the numSlices and lineWidth settings.
void DrawGoalOutline(CanvasWrapper& canvas, const CameraWrapper& camera, const ViewFrustum& frustum,
                     float x, float z, float wallY);
// The same within a frame's pass, keeping the frame's normals and camera axes across lines.
void DrawGoalOutline(CanvasWrapper& canvas, const CameraWrapper& camera, FrameGeometry& frame,
                     float x, float z, float wallY);
