#pragma once
// The relocated goal as the rules give it, written once for the simulator: a 1786 × 642 rectangle
// centred on its spot on a back wall (spot X ± 893, Z ± 321). A ball counts as inside only strictly
// inside it, its bounds taken in single precision as the game takes them: on an edge is outside.
// Kept apart from the plugin's own on purpose: a verdict never comes from the code it checks.
#include "quorvel/ValueTypes.h"

namespace sim {

inline constexpr float kRelocatedHalfWidth = 893.0f;
inline constexpr float kRelocatedHalfHeight = 321.0f;

enum class Edge { Left, Right, Bottom, Top };
const char* EdgeName(Edge edge);

// How far inside or outside an edge a boundary shot crosses the plane: the goal's size and the
// strictness of its edges are judged to the unit.
inline constexpr float kEdgeOffset = 0.5f;

// The point on `edge` of a relocated goal centred on (x, z), moved `outward` units away from the
// goal (negative: into it), halfway along the edge.
Vector EdgePoint(int x, int z, Edge edge, float outward);

// Whether `at` (its X and Z) lies strictly inside the relocated goal centred on (spotX, spotZ).
bool StrictlyInsideRelocatedGoal(int spotX, int spotZ, const Vector& at);

}  // namespace sim
