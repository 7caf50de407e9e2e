#pragma once
// The pinhole projection of the host's canvas: what a camera with a horizontal field of view sees,
// in pixels from the canvas's top-left corner, Y down, with square pixels and the centre of the
// canvas on the view axis. Computed in double; the result is rounded to float once.
#include "Camera.h"
#include "quorvel/ValueTypes.h"

namespace host {

struct Axes3 {
    double forward[3];
    double right[3];
    double up[3];
};

// The camera's axes for a Rotator (see CameraPose for the conventions).
Axes3 CameraAxesOf(const Rotator& rotation);

class PinholeProjection {
public:
    PinholeProjection() = default;
    PinholeProjection(const CameraPose& pose, Vector2 canvasSize);

    // A point in front of the camera lands where the camera sees it. A point behind the camera is
    // divided by its negative depth, as a plain perspective divide does, so it comes out mirrored
    // through the centre; a point in the camera's own plane gives non-finite coordinates.
    Vector2F Project(const Vector& world) const {
        const double offset[3] = {world.X - origin_[0], world.Y - origin_[1], world.Z - origin_[2]};
        const double depth = Dot3(offset, axes_.forward);
        const double x = centreX_ + focal_ * Dot3(offset, axes_.right) / depth;
        const double y = centreY_ - focal_ * Dot3(offset, axes_.up) / depth;
        return {static_cast<float>(x), static_cast<float>(y)};
    }
    // Distance of the point in front of the camera, along its view axis.
    double Depth(const Vector& world) const;

private:
    static double Dot3(const double a[3], const double b[3]) {
        return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    }

    double origin_[3] = {0.0, 0.0, 0.0};
    Axes3 axes_{};
    double focal_ = 0.0;  // pixels per unit of (sideways offset / depth)
    double centreX_ = 0.0;
    double centreY_ = 0.0;
};

}  // namespace host
