#pragma once
// The camera's orientation: from the host's Rotator to a unit quaternion and to the three axes the
// view volume is built on.
//
// Conventions: a zero Rotator looks along +X, with +Y to the right and +Z up. 65536 units make one
// turn. Positive Yaw turns from +X towards +Y (Yaw 16384 looks along +Y); negative Pitch looks
// down; Roll turns about the forward axis.
#include "quorvel/ValueTypes.h"

// A rotation quaternion, W the scalar part.
struct Quaternion {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
    float W = 1.0f;
};

// Unit forward, right and up axes of a camera.
struct CameraAxes {
    Vector forward;
    Vector right;
    Vector up;
};

// Half-angle in radians per Rotator unit. Deliberately three units in the last place above the
// nearest float to pi/65536 (4.7936901e-5): every orientation the overlay computes is made with it.
inline constexpr float kRotatorUnitToHalfRadians = 4.7936912e-5f;

Quaternion RotatorToQuaternion(const Rotator& rotation);
// q * (v, 0) * conjugate(q), Hamilton products; the vector part of the result.
Vector RotateByQuaternion(const Quaternion& q, const Vector& v);
// The rotations of +X, +Y and +Z, each divided by its own length.
CameraAxes GetCameraAxes(const Quaternion& q);
