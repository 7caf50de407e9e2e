#pragma once
// Small single-precision vector helpers for the overlay geometry. Every sum is evaluated left to
// right, X term first, so results are the same whichever compiler builds the plugin (fused
// multiply-add is switched off for the plugin's sources).
#include <cmath>

#include "quorvel/ValueTypes.h"

inline float Dot(const Vector& a, const Vector& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }

inline Vector Cross(const Vector& a, const Vector& b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

inline float Length(const Vector& v) { return std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z); }

// v divided by its length, component by component. A zero vector gives NaN components.
inline Vector Normalized(const Vector& v) { return v / Length(v); }
