/*
 * Places test points around a relocated goal's edges and decides whether a point falls within its
 * bounds, both from the same half sizes and without regard to Y.
 */
#include "model/GoalGeometry.h"

namespace sim {

bool StrictlyInsideRelocatedGoal(int spotX, int spotZ, const Vector& at) {
    const float x = static_cast<float>(spotX);
    const float z = static_cast<float>(spotZ);
    return x - kRelocatedHalfWidth < at.X && at.X < x + kRelocatedHalfWidth && z - kRelocatedHalfHeight < at.Z &&
           at.Z < z + kRelocatedHalfHeight;
}

const char* EdgeName(Edge edge) {
    switch (edge) {
        case Edge::Left: return "low-X";
        case Edge::Right: return "high-X";
        case Edge::Bottom: return "bottom";
        case Edge::Top: return "top";
    }
    return "?";
}

// For x = 100, the right edge with outward 0.5 gives X 993.5, just outside; -0.5 gives 992.5, just
// inside. Y is left at 0.
Vector EdgePoint(int x, int z, Edge edge, float outward) {
    const float cx = static_cast<float>(x);
    const float cz = static_cast<float>(z);
    switch (edge) {
        case Edge::Left: return {cx - kRelocatedHalfWidth - outward, 0.0f, cz};
        case Edge::Right: return {cx + kRelocatedHalfWidth + outward, 0.0f, cz};
        case Edge::Bottom: return {cx, 0.0f, cz - kRelocatedHalfHeight - outward};
        case Edge::Top: return {cx, 0.0f, cz + kRelocatedHalfHeight + outward};
    }
    return {cx, 0.0f, cz};
}

}  // namespace sim
