/*
 * Turns a camera pose into the numbers a pinhole projection needs: the camera's axes in world
 * space, a focal length in pixels and the canvas centre. Depth then measures points against the
 * forward axis.
 */
#include "Projection.h"

#include <cmath>

namespace host {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Half a turn is 32768 units, so 16384 becomes pi / 2.
constexpr double kRadiansPerRotatorUnit = kPi / 32768.0;

}  // namespace

// Zero rotation gives forward +X, sideways +Y and up +Z.
Axes3 CameraAxesOf(const Rotator& rotation) {
    const double pitch = rotation.Pitch * kRadiansPerRotatorUnit;
    const double yaw = rotation.Yaw * kRadiansPerRotatorUnit;
    const double roll = rotation.Roll * kRadiansPerRotatorUnit;
    const double sp = std::sin(pitch), cp = std::cos(pitch);
    const double sy = std::sin(yaw), cy = std::cos(yaw);
    const double sr = std::sin(roll), cr = std::cos(roll);
    // Yaw about +Z, then Pitch about the turned sideways axis, then Roll about forward.
    return Axes3{
        {cp * cy, cp * sy, sp},
        {sr * sp * cy - cr * sy, sr * sp * sy + cr * cy, -sr * cp},
        {-(cr * sp * cy + sr * sy), cy * sr - cr * sp * sy, cr * cp},
    };
}

// A canvas 800 wide at 90 degrees gives focal length 400 / tan(45°) = 400.
PinholeProjection::PinholeProjection(const CameraPose& pose, Vector2 canvasSize)
    : origin_{pose.location.X, pose.location.Y, pose.location.Z},
      axes_(CameraAxesOf(pose.rotation)),
      focal_(0.5 * canvasSize.X / std::tan(0.5 * pose.fovDegrees * kPi / 180.0)),
      centreX_(0.5 * canvasSize.X),
      centreY_(0.5 * canvasSize.Y) {}

// Signed distance along forward, not straight-line distance: negative behind the camera.
double PinholeProjection::Depth(const Vector& world) const {
    const double offset[3] = {world.X - origin_[0], world.Y - origin_[1], world.Z - origin_[2]};
    return Dot3(offset, axes_.forward);
}


}  // namespace host
