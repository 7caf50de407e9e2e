#pragma once
// What one frame's overlay pass keeps across its lines: the view volume, its planes' normals
// divided by their lengths once, and the camera's axes for the last Rotator the camera reported.
// Everything kept is a pure function of values the frame has already read, so every test and every
// width gives the same bits as computing it afresh for each line. Built once per frame and dropped
// with it; never kept across frames.
#include <array>
#include <cmath>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "CameraRotation.h"
#include "ViewFrustum.h"
#include "quorvel/CameraWrapper.h"
#include "quorvel/CanvasWrapper.h"
#include "quorvel/ValueTypes.h"

class FrameGeometry {
public:
    // Without camera axes: the first UpTimes100For computes them.
    explicit FrameGeometry(const ViewFrustum& frustum);
    // With the axes already computed for `rotation` (the ones the frustum was built on).
    FrameGeometry(const ViewFrustum& frustum, const Rotator& rotation, const CameraAxes& axes);

    const ViewFrustum& frustum() const { return frustum_; }
    // Plane i's normal divided by its length, exactly as IsInsideFrustum divides it on every test.
    const Vector& UnitNormal(int plane) const { return unitNormals_[plane]; }

    // IsInsideFrustum's answer for the frame's frustum (NaN distances count as inside). All eight
    // lanes are tested at once, with no early exit: the same answer as testing plane by plane. Each
    // lane sums its distance in IsInsideFrustum's order, so the comparisons see the same values.
    bool Contains(const Vector& point, float margin) const {
        return NoLaneRejects(Distances(point, 0) + margin, Distances(point, 1) + margin);
    }
    // Contains with margin 0. Adding a zero margin can only turn a -0 distance into +0, which
    // rejects the same, so it is left out.
    bool ContainsStrictly(const Vector& point) const {
        return NoLaneRejects(Distances(point, 0), Distances(point, 1));
    }

    // The camera's up axis for `rotation`, as GetCameraAxes(RotatorToQuaternion(rotation)).up,
    // times 100: the screen scale's offset. Recomputed only when `rotation` differs from the one
    // the kept axes belong to.
    const Vector& UpTimes100For(const Rotator& rotation) {
        if (!haveAxes_ || rotation.Pitch != axesRotation_.Pitch ||
            rotation.Yaw != axesRotation_.Yaw || rotation.Roll != axesRotation_.Roll)
            KeepAxesFor(rotation);
        return upTimes100_;
    }

private:
    // Four floats, one per plane, added and multiplied lane by lane (GCC and Clang vectors).
    typedef float Lanes __attribute__((vector_size(16)));
    // A lane-by-lane comparison: all bits set where it holds.
    typedef int LaneMask __attribute__((vector_size(16)));

    void KeepAxesFor(const Rotator& rotation);

    // The signed distances of `point` from the planes of one half, summed X, Y, Z, then W.
    Lanes Distances(const Vector& point, int half) const {
        return normalX_[half] * point.X + normalY_[half] * point.Y + normalZ_[half] * point.Z +
               offset_[half];
    }
    // "Not above zero" rejects; a NaN distance keeps the point inside.
    static bool NoLaneRejects(Lanes first, Lanes second) {
#if defined(__SSE__)
        return _mm_movemask_ps(_mm_or_ps(_mm_cmple_ps(first, _mm_setzero_ps()),
                                         _mm_cmple_ps(second, _mm_setzero_ps()))) == 0;
#else
        const LaneMask rejected = (first <= 0.0f) | (second <= 0.0f);
        return (rejected[0] | rejected[1] | rejected[2] | rejected[3]) == 0;
#endif
    }

    ViewFrustum frustum_;
    std::array<Vector, ViewFrustum::PlaneCount> unitNormals_{};
    // The six planes in two halves of four lanes; the two padding lanes (0, 0, 0, +infinity)
    // never reject a point.
    Lanes normalX_[2];
    Lanes normalY_[2];
    Lanes normalZ_[2];
    Lanes offset_[2];
    bool haveAxes_ = false;
    Rotator axesRotation_;
    Vector upTimes100_;
};

// The two projections ScreenScaleAt measures between: the point, and the point moved 100 units
// along the camera's up axis (down instead near the top of the view).
struct ScaleProbe {
    Vector2F point;
    Vector2F offset;
};

// ScreenScaleAt for the frame, in two steps: the host calls (GetRotation once, ProjectF twice)
// give the probe, and ScaleOf measures it. A caller may measure later, so that its next host calls
// need not wait for the root and division. The camera axes come from `frame` while the Rotator
// is unchanged.
inline ScaleProbe ProbeScaleAt(const CanvasWrapper& canvas, FrameGeometry& frame,
                               const CameraWrapper& camera, const Vector& point) {
    const Vector upTimes100 = frame.UpTimes100For(camera.GetRotation());
    ScaleProbe probe;
    probe.point = canvas.ProjectF(point);
    const Vector above = point + upTimes100;
    const PlaneEquation& top = frame.frustum().planes[ViewFrustum::Top];
    const float aboveDistance = top.X * above.X + top.Y * above.Y + top.Z * above.Z + top.W;
    const Vector offset = aboveDistance + 1.0f > 0.0f ? above : point - upTimes100;
    probe.offset = canvas.ProjectF(offset);
    return probe;
}

inline float ScaleOf(const ScaleProbe& probe) {
    const float dy = probe.offset.Y - probe.point.Y;
    const float dx = probe.offset.X - probe.point.X;
    const float squared = dy * dy + dx * dx;
    // "Larger of scale and 0", with a NaN scale (non-finite projection) giving 0 as well. The
    // scale, root / 100, is above 0 exactly when the squared length is (the smallest positive
    // root over 100 is still a normal float), so the choice need not wait for the root.
    return squared > 0.0f ? std::sqrt(squared) / 100.0f : 0.0f;
}

inline float ScreenScaleAt(const CanvasWrapper& canvas, FrameGeometry& frame,
                           const CameraWrapper& camera, const Vector& point) {
    return ScaleOf(ProbeScaleAt(canvas, frame, camera, point));
}
