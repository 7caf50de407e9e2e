/*
 * Prepares a frame's frustum planes for lane-by-lane point tests and caches the camera's up
 * offset, which is replaced when a different Rotator is asked for.
 */
#include "FrameGeometry.h"

#include <limits>

#include "ViewMath.h"

FrameGeometry::FrameGeometry(const ViewFrustum& frustum) : frustum_(frustum) {
    for (int lane = 0; lane < 8; ++lane) {
        const int half = lane / 4;
        const int at = lane % 4;
        if (lane < ViewFrustum::PlaneCount) {
            const PlaneEquation& plane = frustum_.planes[lane];
            unitNormals_[lane] = Normalized(Vector(plane.X, plane.Y, plane.Z));
            normalX_[half][at] = unitNormals_[lane].X;
            normalY_[half][at] = unitNormals_[lane].Y;
            normalZ_[half][at] = unitNormals_[lane].Z;
            offset_[half][at] = plane.W;
        } else {
            // Lanes 6 and 7 are padding: for a finite point their distance is 0 + infinity, which
            // is never at or below zero.
            normalX_[half][at] = normalY_[half][at] = normalZ_[half][at] = 0.0f;
            offset_[half][at] = std::numeric_limits<float>::infinity();
        }
    }
}

FrameGeometry::FrameGeometry(const ViewFrustum& frustum, const Rotator& rotation,
                             const CameraAxes& axes)
    : FrameGeometry(frustum) {
    haveAxes_ = true;
    axesRotation_ = rotation;
    upTimes100_ = axes.up * 100.0f;
}

// The Rotator is stored with its offset so that UpTimes100For can skip this work while all three
// angles stay equal.
void FrameGeometry::KeepAxesFor(const Rotator& rotation) {
    upTimes100_ = GetCameraAxes(RotatorToQuaternion(rotation)).up * 100.0f;
    axesRotation_ = rotation;
    haveAxes_ = true;
}
