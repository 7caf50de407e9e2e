#pragma once
// Angles as the simulator's geometry works them out: radians, in double precision.
namespace sim {

inline constexpr double kPi = 3.14159265358979323846;

}  // namespace sim
