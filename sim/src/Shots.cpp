/*
 * Turns a kickoff and shot number into a repeatable throw or edge run at a back wall. BeginShot
 * must come before Next: it reseeds the engine and sets the place from which Next derives aim and
 * edge. Next then hands over to Aimed, which a caller may also use directly with its own aim and
 * end. Aimed sends edge aims to EdgeShot, which draws nothing at random, and gives the others a
 * target from TargetFor and a velocity that lands there.
 */
#include "Shots.h"

#include <algorithm>
#include <cmath>

#include "host/world/Arena.h"

namespace sim {

namespace {

namespace arena = host::arena;

constexpr Vector kShotStart{0.0f, 0.0f, 300.0f};
constexpr float kFlightSeconds = 1.3f;
// Keeps aimed points this far inside (or outside) the rectangles they are meant to hit (or miss),
// so that the ball's discrete steps cannot carry it across an edge.
constexpr float kMargin = 110.0f;
// Half extents around the goal's x and z. A goal at x 0, z 400 spans x -893 to 893 and z 79 to
// 721.
constexpr float kRelocatedHalfWidth = 893.0f;
constexpr float kRelocatedHalfHeight = 321.0f;
// Y of the ball's centre when its surface touches the back wall.
constexpr float kWallContactY = arena::kBackWallY - arena::kBallRadius;
// A boundary shot flies straight along Y and starts this far in front of the plane, so that it is
// past it after two ticks with X unchanged and Z dropped by less than a unit.
constexpr float kEdgeRunUp = 15.0f;
constexpr float kEdgeSpeed = 1200.0f;

// A positive margin grows the rectangle, so a point that fails the test is clear of the edges by
// at least that much. A goal that is off contains no point.
bool InsideRelocated(const HeldEnd& goal, float x, float z, float margin) {
    return goal.on && std::fabs(x - static_cast<float>(goal.x)) < kRelocatedHalfWidth + margin &&
           std::fabs(z - static_cast<float>(goal.z)) < kRelocatedHalfHeight + margin;
}

bool InsideMouth(float x, float z, float margin) {
    return std::fabs(x) < arena::kGoalMouthHalfWidth + margin && z < arena::kGoalMouthHeight + margin;
}

}  // namespace

const char* AimName(Aim aim) {
    switch (aim) {
        case Aim::RelocatedGoal: return "relocated goal";
        case Aim::GoalMouth: return "goal mouth";
        case Aim::Wall: return "wall";
        case Aim::EdgeInside: return "inside an edge";
        case Aim::EdgeOutside: return "outside an edge";
    }
    return "?";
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

// Zero, negative values and planes at or beyond wall contact all give the contact plane.
float AimPlane(int backWall) {
    if (backWall > 0 && static_cast<float>(backWall) < kWallContactY) return static_cast<float>(backWall);
    return kWallContactY;
}

void ShotPlanner::BeginShot(int kickoff, int shot) {
    std::seed_seq stream{seed_, static_cast<std::uint32_t>(kickoff), static_cast<std::uint32_t>(shot)};
    engine_.seed(stream);
    // Counts from 0, with numbers below 1 treated as 1. At 5 shots per kickoff, shot 2 of kickoff
    // 3 gets place 2 * 5 + 1 = 11.
    place_ = static_cast<std::uint64_t>(std::max(kickoff - 1, 0)) * static_cast<std::uint64_t>(std::max(shotsPerKickoff_, 1)) +
             static_cast<std::uint64_t>(std::max(shot - 1, 0));
}

float ShotPlanner::Uniform(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(engine_);
}

Vector ShotPlanner::TargetFor(Aim aim, const HeldEnd& goal, float y) {
    const float lowest = arena::kBallRadius + 20.0f;
    const float widest = arena::kSideWallX - arena::kBallRadius - 60.0f;
    const float highest = arena::kCeilingZ - arena::kBallRadius - 60.0f;
    // Draws and rejects points until one is clear of the excluded rectangles. The cap ends the
    // search when no such point exists or none turns up.
    for (int attempt = 0; attempt < 64; ++attempt) {
        float x = 0.0f;
        float z = 0.0f;
        switch (aim) {
            case Aim::RelocatedGoal:
                x = Uniform(goal.x - kRelocatedHalfWidth + kMargin, goal.x + kRelocatedHalfWidth - kMargin);
                // Both bounds are raised to the lowest reachable height, so a low goal cannot put
                // the lower bound above the upper one.
                z = Uniform(std::max(lowest, goal.z - kRelocatedHalfHeight + kMargin),
                            std::max(lowest, goal.z + kRelocatedHalfHeight - kMargin));
                return {x, y, z};
            case Aim::GoalMouth:
                x = Uniform(-arena::kGoalMouthHalfWidth + kMargin, arena::kGoalMouthHalfWidth - kMargin);
                z = Uniform(lowest, arena::kGoalMouthHeight - kMargin);
                if (!InsideRelocated(goal, x, z, kMargin)) return {x, y, z};
                break;
            default:
                x = Uniform(-widest, widest);
                z = Uniform(lowest, highest);
                if (!InsideRelocated(goal, x, z, kMargin) && !InsideMouth(x, z, kMargin))
                    return {x, y, z};
                break;
        }
    }
    // The relocated goal covers the whole goal mouth: aim at the wall high up instead.
    return {0.0f, y, highest};
}

Shot ShotPlanner::EdgeShot(Shot shot, const HeldEnd& goal, float plane) {
    // Only edges the ball can reach: its centre stays between floor and ceiling contact.
    const float lowest = arena::kBallRadius + 2.0f * kEdgeOffset;
    const float highest = arena::kCeilingZ - arena::kBallRadius - 2.0f * kEdgeOffset;
    const float cx = static_cast<float>(goal.x);
    const float cz = static_cast<float>(goal.z);
    const float bottom = cz - kRelocatedHalfHeight;
    const float top = cz + kRelocatedHalfHeight;
    static constexpr Edge kEdges[] = {Edge::Left, Edge::Top, Edge::Right, Edge::Bottom};
    Edge edge = kEdges[edgePairs_ % 4];
    // An edge out of the ball's reach is swapped for a side edge: bottom for right, top for left.
    if ((edge == Edge::Bottom && bottom < lowest) || (edge == Edge::Top && top > highest))
        edge = edge == Edge::Bottom ? Edge::Right : Edge::Left;
    // With cx 0, the left edge is at -893, so an inside shot crosses at -889 and an outside one at
    // -897.
    const float offset = shot.aim == Aim::EdgeInside ? -kEdgeOffset : kEdgeOffset;  // outward
    // Along the edge, the middle of it, kept where the ball can be.
    const float alongZ = std::clamp(cz, lowest, highest);
    switch (edge) {
        case Edge::Left: shot.target = {cx - kRelocatedHalfWidth - offset, 0.0f, alongZ}; break;
        case Edge::Right: shot.target = {cx + kRelocatedHalfWidth + offset, 0.0f, alongZ}; break;
        case Edge::Bottom: shot.target = {cx, 0.0f, bottom - offset}; break;
        case Edge::Top: shot.target = {cx, 0.0f, top + offset}; break;
    }
    shot.edge = edge;
    const float y = static_cast<float>(shot.end) * plane;
    shot.target.Y = y;
    // The clamp keeps the start from crossing midfield when the plane is nearer than the run-up.
    shot.start = {shot.target.X, static_cast<float>(shot.end) * std::max(0.0f, plane - kEdgeRunUp),
                  shot.target.Z};
    shot.velocity = {0.0f, static_cast<float>(shot.end) * kEdgeSpeed, 0.0f};
    return shot;
}

Shot ShotPlanner::Next(const HeldGoals& hostGoals, int backWall) {
    // Takes the stream's first draw, ahead of TargetFor's varying number of tries.
    const int end = std::bernoulli_distribution(0.5)(engine_) ? 1 : -1;
    static constexpr Aim kCycle[] = {Aim::Wall, Aim::GoalMouth, Aim::EdgeOutside, Aim::EdgeInside,
                                     Aim::RelocatedGoal};
    // Places 10 to 14 all give 2, so the outside shot at 12 and the inside shot at 13 share the
    // right edge. This overwrites any step Aimed made.
    edgePairs_ = static_cast<int>(place_ / 5 % 4);
    return Aimed(kCycle[place_ % 5], end, hostGoals, backWall);
}

Shot ShotPlanner::Aimed(Aim aim, int end, const HeldGoals& hostGoals, int backWall) {
    Shot shot;
    shot.end = end > 0 ? 1 : -1;
    const HeldEnd& goal = hostGoals.AtEnd(shot.end);
    shot.aim = aim;
    const float plane = AimPlane(backWall);
    if (shot.aim == Aim::EdgeOutside || shot.aim == Aim::EdgeInside) {
        const Shot edgeShot = EdgeShot(shot, goal, plane);
        // The edge moves on after an inside shot; repeated outside shots stay on the same one.
        if (shot.aim == Aim::EdgeInside) ++edgePairs_;
        return edgeShot;
    }
    // Must precede TargetFor, which does not check whether the goal is on when aiming inside it.
    if (shot.aim == Aim::RelocatedGoal && !goal.on) shot.aim = Aim::GoalMouth;
    shot.target = TargetFor(shot.aim, goal, static_cast<float>(shot.end) * plane);
    // TargetFor's high fallback point lies outside the mouth, so the recorded aim is corrected to
    // match.
    if (shot.aim == Aim::GoalMouth && !InsideMouth(shot.target.X, shot.target.Z, 0.0f)) shot.aim = Aim::Wall;
    shot.start = kShotStart;
    // A throw under gravity that reaches the target after kFlightSeconds.
    const float t = kFlightSeconds;
    // Gravity takes 0.5 * g * t * t off the height during the flight; the extra 0.5 * g * t of
    // upward speed gives exactly that back.
    shot.velocity = {(shot.target.X - shot.start.X) / t, (shot.target.Y - shot.start.Y) / t,
                     (shot.target.Z - shot.start.Z) / t + 0.5f * arena::kGravity * t};
    return shot;
}

}  // namespace sim
