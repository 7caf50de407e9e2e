#pragma once
// Readable test output for the host's value types: GoogleTest prints these in failure messages.
// Every test that compares value types includes this one header.
#include <ostream>

#include "quorvel/ValueTypes.h"

inline std::ostream& operator<<(std::ostream& out, const Vector& v) {
    return out << "(" << v.X << ", " << v.Y << ", " << v.Z << ")";
}
inline std::ostream& operator<<(std::ostream& out, const Vector2F& v) {
    return out << "(" << v.X << ", " << v.Y << ")";
}
inline std::ostream& operator<<(std::ostream& out, const LinearColor& c) {
    return out << "(" << c.R << ", " << c.G << ", " << c.B << ", " << c.A << ")";
}
