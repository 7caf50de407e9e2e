/*
 * Turns a camera Rotator into a quaternion, then rotates the three world axes by it to get the
 * camera's forward, right and up. Half angles go in because the quaternion is applied twice, once
 * on each side of the vector.
 */
#include "CameraRotation.h"

#include <cmath>

#include "ViewMath.h"

// Yaw 16384 alone gives a half angle of about 0.7854, so Z and W are both about 0.7071 and +X
// turns to +Y.
Quaternion RotatorToQuaternion(const Rotator& rotation) {
    const float halfPitch = static_cast<float>(rotation.Pitch) * kRotatorUnitToHalfRadians;
    const float halfYaw = static_cast<float>(rotation.Yaw) * kRotatorUnitToHalfRadians;
    const float halfRoll = static_cast<float>(rotation.Roll) * kRotatorUnitToHalfRadians;
    const float sP = std::sin(halfPitch);
    const float cP = std::cos(halfPitch);
    const float sY = std::sin(halfYaw);
    const float cY = std::cos(halfYaw);
    const float sR = std::sin(halfRoll);
    const float cR = std::cos(halfRoll);

    Quaternion q;
    q.X = cR * sP * sY - sR * cP * cY;
    q.Y = -cR * sP * cY - sR * cP * sY;
    q.Z = cR * cP * sY - sR * sP * cY;
    q.W = cR * cP * cY + sR * sP * sY;
    return q;
}

namespace {

// Operand order matters: swapping a and b flips the sign of the cross-product terms.
Quaternion HamiltonProduct(const Quaternion& a, const Quaternion& b) {
    Quaternion r;
    r.X = a.W * b.X + a.X * b.W + a.Y * b.Z - a.Z * b.Y;
    r.Y = a.W * b.Y - a.X * b.Z + a.Y * b.W + a.Z * b.X;
    r.Z = a.W * b.Z + a.X * b.Y - a.Y * b.X + a.Z * b.W;
    r.W = a.W * b.W - a.X * b.X - a.Y * b.Y - a.Z * b.Z;
    return r;
}

}  // namespace

Vector RotateByQuaternion(const Quaternion& q, const Vector& v) {
    // The conjugate equals the inverse only for a unit q; a q of length 2 would scale the result
    // by 4.
    const Quaternion conjugate{-q.X, -q.Y, -q.Z, q.W};
    const Quaternion pure{v.X, v.Y, v.Z, 0.0f};
    const Quaternion rotated = HamiltonProduct(HamiltonProduct(q, pure), conjugate);
    return {rotated.X, rotated.Y, rotated.Z};
}

CameraAxes GetCameraAxes(const Quaternion& q) {
    CameraAxes axes;
    axes.forward = Normalized(RotateByQuaternion(q, Vector(1.0f, 0.0f, 0.0f)));
    axes.right = Normalized(RotateByQuaternion(q, Vector(0.0f, 1.0f, 0.0f)));
    axes.up = Normalized(RotateByQuaternion(q, Vector(0.0f, 0.0f, 1.0f)));
    return axes;
}
