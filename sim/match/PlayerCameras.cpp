#include "match/PlayerCameras.h"

#include "model/Ends.h"

#include <cmath>

#include "model/Angles.h"

namespace sim {

namespace {

constexpr double kUnitsPerRadian = 32768.0 / kPi;

}  // namespace

// The rotation that looks from `from` at `to`.
Rotator LookAt(const Vector& from, const Vector& to) {
    const double dx = to.X - from.X;
    const double dy = to.Y - from.Y;
    const double dz = to.Z - from.Z;
    const int yaw = static_cast<int>(std::lround(std::atan2(dy, dx) * kUnitsPerRadian));
    const int pitch = static_cast<int>(std::lround(std::atan2(dz, std::hypot(dx, dy)) * kUnitsPerRadian));
    return {pitch, yaw, 0};
}

host::CameraPose OverviewPose(int end) {
    const float direction = static_cast<float>(EndSign(end));
    // 4700 units from the wall: its whole width (X ±4096) fits the 90° view. Looking level from
    // three quarters of the wall's height puts the wall, floor to top, in the band of a 16:9 window
    // between the settings window above and the bottom panels, so that no goal is hidden.
    const Vector at{0.0f, direction * 400.0f, 1540.0f};
    return {at, LookAt(at, {0.0f, direction * 5120.0f, 1540.0f}), 90.0f};
}

host::CameraPose OrbitPose(double degrees) {
    const double angle = (degrees - 90.0) * kPi / 180.0;
    const Vector at{static_cast<float>(9500.0 * std::cos(angle)), static_cast<float>(9500.0 * std::sin(angle)),
                    3200.0f};
    return {at, LookAt(at, {0.0f, 0.0f, 300.0f}), 90.0f};
}

host::CameraPose BehindBallPose(const Vector& ball, int end) {
    const float direction = static_cast<float>(EndSign(end));
    const Vector at{ball.X * 0.5f, ball.Y - direction * 2200.0f, ball.Z + 600.0f};
    return {at, LookAt(at, {ball.X * 0.5f, direction * 5120.0f, 500.0f}), 90.0f};
}

}  // namespace sim
