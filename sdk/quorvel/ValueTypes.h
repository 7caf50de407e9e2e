#pragma once
// The host's plain value types. World units; Z is height; angles in 65536ths of a turn.

struct Vector {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;

    constexpr Vector() = default;
    constexpr Vector(float x, float y, float z) : X(x), Y(y), Z(z) {}

    constexpr Vector operator+(const Vector& o) const { return {X + o.X, Y + o.Y, Z + o.Z}; }
    constexpr Vector operator-(const Vector& o) const { return {X - o.X, Y - o.Y, Z - o.Z}; }
    constexpr Vector operator-() const { return {-X, -Y, -Z}; }
    constexpr Vector operator*(float s) const { return {X * s, Y * s, Z * s}; }
    constexpr Vector operator/(float s) const { return {X / s, Y / s, Z / s}; }
    constexpr bool operator==(const Vector& o) const { return X == o.X && Y == o.Y && Z == o.Z; }
    constexpr bool operator!=(const Vector& o) const { return !(*this == o); }
};

struct Vector2 {
    int X = 0;
    int Y = 0;
};

struct Vector2F {
    float X = 0.0f;
    float Y = 0.0f;
};

struct Rotator {
    int Pitch = 0;
    int Yaw = 0;
    int Roll = 0;
};

// Colour components on a 0 to 255 scale, kept as floats (no rounding).
struct LinearColor {
    float R = 0.0f;
    float G = 0.0f;
    float B = 0.0f;
    float A = 0.0f;

    constexpr bool operator==(const LinearColor& o) const {
        return R == o.R && G == o.G && B == o.B && A == o.A;
    }
    constexpr bool operator!=(const LinearColor& o) const { return !(*this == o); }
};
