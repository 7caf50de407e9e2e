#pragma once
// Drawing a relocated goal's spot on the back wall, and the goal rectangle a spot stands for.
//
// A spot's X and Z centre a rectangle X ± 893, Z ± 321 in the plane of its end's back wall. X is drawn
// from -2051 to 2051 and Z from 321 to 1709 (both inclusive), so a goal never leaves the wall. Each
// coordinate takes one 32-bit value, X first; a value from the short top slice that does not fill a
// whole range is thrown away and drawn again, which keeps the remainder unbiased.
#include <cstdint>

#include "quorvel/ValueTypes.h"

namespace goal_spot {

inline constexpr float kHalfWidth = 893.0f;
inline constexpr float kHalfHeight = 321.0f;

inline constexpr std::uint32_t kXValues = 4103;  // -2051 .. 2051
inline constexpr std::int32_t kXLowest = -2051;
inline constexpr std::uint32_t kZValues = 1389;  // 321 .. 1709
inline constexpr std::int32_t kZLowest = 321;
// The first raw value of each top slice that is redrawn: 4294967061 and 4294967181.
inline constexpr std::uint32_t kXFirstRejected = (0xFFFFFFFFu / kXValues) * kXValues;
inline constexpr std::uint32_t kZFirstRejected = (0xFFFFFFFFu / kZValues) * kZValues;

// One whole number of [lowest, lowest + count) from raw 32-bit values drawn by `draw`.
template <typename Draw>
std::int32_t DrawInRange(Draw& draw, std::uint32_t count, std::int32_t lowest) {
    std::uint32_t raw = static_cast<std::uint32_t>(draw());
    while (raw / count >= 0xFFFFFFFFu / count) raw = static_cast<std::uint32_t>(draw());
    return static_cast<std::int32_t>(raw % count) + lowest;
}

// A spot (X, backWall, Z); `draw` gives one raw 32-bit value per call.
template <typename Draw>
Vector PickSpot(Draw&& draw, std::int32_t backWall) {
    const std::int32_t x = DrawInRange(draw, kXValues, kXLowest);
    const std::int32_t z = DrawInRange(draw, kZValues, kZLowest);
    return {static_cast<float>(x), static_cast<float>(backWall), static_cast<float>(z)};
}

// Strictly inside the goal centred on (centreX, centreZ); bounds in single precision, so a NaN
// coordinate is outside.
inline bool InsideGoal(const Vector& location, float centreX, float centreZ) {
    const float left = centreX - kHalfWidth;
    const float right = centreX + kHalfWidth;
    const float bottom = centreZ - kHalfHeight;
    const float top = centreZ + kHalfHeight;
    return left < location.X && location.X < right && bottom < location.Z && location.Z < top;
}

}  // namespace goal_spot
