#include "run/Shots.h"

#include <algorithm>
#include <cmath>

#include "host/Host.h"
#include "host/world/Arena.h"
#include "model/Ends.h"
#include "run/RunPlan.h"

namespace sim {

namespace {

namespace arena = host::arena;

constexpr Vector kShotStart{0.0f, 0.0f, 300.0f};
constexpr float kFlightSeconds = 1.3f;
// Keeps aimed points this far inside (or outside) the rectangles they are meant to hit (or miss),
// so that the ball's discrete steps cannot carry it across an edge.
constexpr float kMargin = 110.0f;
// A boundary shot flies straight along Y from this far in front of the plane and is past it after
// one tick. Its upward speed is what gravity takes in that tick, so the hooks see the ball at the
// aimed X and Z exactly.
constexpr float kEdgeRunUp = 5.0f;
constexpr float kEdgeSpeed = 1200.0f;
// At a back wall of 0 and below the centre is at or past both planes: a throw starts this far in
// front of its plane instead (less where the arena's far wall comes first), and no plane is aimed
// at nearer that wall than kDeepestPlane allows, so every start lies in the arena.
constexpr float kThrowRunUp = 3000.0f;
constexpr float kDeepestPlane = arena::kBackWallContactY - 200.0f;
constexpr float kThrowStartClearance = 100.0f;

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
        case Aim::EdgeOn: return "on an edge";
        case Aim::EdgeOutside: return "half a unit outside an edge";
        case Aim::EdgeInside: return "half a unit inside an edge";
    }
    return "?";
}

std::optional<Aim> AimFromName(const std::string& name) {
    for (const Aim aim : {Aim::RelocatedGoal, Aim::GoalMouth, Aim::Wall, Aim::EdgeOn, Aim::EdgeOutside, Aim::EdgeInside})
        if (name == AimName(aim)) return aim;
    return std::nullopt;
}

float AimPlane(int backWall) {
    if (backWall <= 0) return std::max(static_cast<float>(backWall), -kDeepestPlane);
    if (backWall > 0 && static_cast<float>(backWall) < arena::kBackWallContactY) return static_cast<float>(backWall);
    return arena::kBackWallContactY;
}

void ShotPlanner::BeginShot(int kickoff, int shot) {
    placeKickoff_ = kickoff;
    placeShot_ = shot;
    kickoff_ = std::max(kickoff, 1);
    shot_ = std::max(shot, 1);
    shotStreamSeeded_ = false;
}

// Seeding a Mersenne twister from a seed sequence costs more than a shot's whole flight, and an
// edge shot draws nothing: each stream is seeded when it is first drawn from, the round's once a
// kickoff.
host::SeededStream& ShotPlanner::ShotStream() {
    if (!shotStreamSeeded_) {
        engine_ = host::SeededStream({seed_, static_cast<std::uint32_t>(placeKickoff_), static_cast<std::uint32_t>(placeShot_)});
        shotStreamSeeded_ = true;
    }
    return engine_;
}

int ShotPlanner::EdgeRoundEnd() {
    // The end of the kickoff's round of edge shots has a stream of its own (shots count from 1).
    if (!edgeRoundKickoff_ || *edgeRoundKickoff_ != placeKickoff_) {
        host::SeededStream round({seed_, static_cast<std::uint32_t>(placeKickoff_), 0u});
        edgeRoundEnd_ = std::bernoulli_distribution(0.5)(round) ? 1 : -1;
        edgeRoundKickoff_ = placeKickoff_;
    }
    return edgeRoundEnd_;
}

float ShotPlanner::Uniform(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(ShotStream());
}

Vector ShotPlanner::TargetFor(Aim aim, const HeldEnd& goal, float y) {
    const float lowest = arena::kBallRadius + 20.0f;
    const float widest = arena::kSideWallX - arena::kBallRadius - 60.0f;
    const float highest = arena::kCeilingZ - arena::kBallRadius - 60.0f;
    for (int attempt = 0; attempt < 64; ++attempt) {
        float x = 0.0f;
        float z = 0.0f;
        switch (aim) {
            case Aim::RelocatedGoal:
                x = Uniform(goal.x - kRelocatedHalfWidth + kMargin, goal.x + kRelocatedHalfWidth - kMargin);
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
    const float bottom = static_cast<float>(goal.z) - kRelocatedHalfHeight;
    const float top = static_cast<float>(goal.z) + kRelocatedHalfHeight;
    static constexpr Edge kEdges[] = {Edge::Left, Edge::Top, Edge::Right, Edge::Bottom};
    Edge edge = kEdges[edgeRounds_ % 4];
    if ((edge == Edge::Bottom && bottom < lowest) || (edge == Edge::Top && top > highest))
        edge = edge == Edge::Bottom ? Edge::Right : Edge::Left;
    float outward = 0.0f;
    if (shot.aim == Aim::EdgeOutside) outward = kEdgeOffset;
    if (shot.aim == Aim::EdgeInside) outward = -kEdgeOffset;
    shot.edge = edge;
    shot.target = EdgePoint(goal.x, goal.z, edge, outward);
    // Along an X edge, the middle of it, kept where the ball can be.
    if (edge == Edge::Left || edge == Edge::Right) shot.target.Z = std::clamp(shot.target.Z, lowest, highest);
    const float sign = static_cast<float>(shot.end);
    shot.target.Y = sign * plane;
    const float runUpFrom = plane > 0.0f ? std::max(0.0f, plane - kEdgeRunUp) : plane - kEdgeRunUp;
    shot.start = {shot.target.X, sign * runUpFrom, shot.target.Z};
    shot.velocity = {0.0f, sign * kEdgeSpeed, arena::kGravity * static_cast<float>(host::kTickSeconds)};
    return shot;
}

Aim ShotPlanner::AimOfPlace() const {
    static constexpr Aim kEdgesFirst[] = {Aim::EdgeOn, Aim::EdgeOutside, Aim::EdgeInside,
                                          Aim::Wall,   Aim::GoalMouth,   Aim::RelocatedGoal};
    static constexpr Aim kFieldFirst[] = {Aim::Wall,   Aim::GoalMouth,   Aim::RelocatedGoal,
                                          Aim::EdgeOn, Aim::EdgeOutside, Aim::EdgeInside};
    const int step = (shot_ - 1) % 6;
    return kickoff_ % 2 == 1 ? kEdgesFirst[step] : kFieldFirst[step];
}

PlannedShot ShotPlanner::Plan(int kickoff, int shot) {
    BeginShot(kickoff, shot);
    PlannedShot planned;
    planned.number = shot;
    planned.aim = AimOfPlace();
    // An edge shot's end is its round's; any other draws its own as the first draw of its stream.
    planned.end = IsEdgeAim(planned.aim) ? EdgeRoundEnd() : std::bernoulli_distribution(0.5)(ShotStream()) ? 1 : -1;
    return planned;
}

Shot ShotPlanner::Take(int kickoff, const PlannedShot& planned, const HeldGoals& hostGoals, int backWall) {
    BeginShot(kickoff, planned.number);
    // The end's draw, taken again so that the target's draws follow it as they do in Next (an edge
    // shot's target is drawn from nothing).
    if (!IsEdgeAim(planned.aim)) std::bernoulli_distribution(0.5)(ShotStream());
    int end = planned.end;
    if (IsEdgeAim(planned.aim)) {
        edgeRounds_ = (kickoff_ - 1) / 2 + (shot_ - 1) / 6;
        end = hostGoals.AtEnd(end).on || !hostGoals.AtEnd(-end).on ? end : -end;
    }
    return Aimed(planned.aim, end, hostGoals, backWall);
}

Shot ShotPlanner::Next(const HeldGoals& hostGoals, int backWall) {
    const int kickoff = kickoff_;
    const int shot = shot_;
    return Take(kickoff, Plan(kickoff, shot), hostGoals, backWall);
}

Shot ShotPlanner::Aimed(Aim aim, int end, const HeldGoals& hostGoals, int backWall) {
    Shot shot;
    shot.end = EndSign(end);
    const HeldEnd& goal = hostGoals.AtEnd(shot.end);
    shot.aim = aim;
    const float plane = AimPlane(backWall);
    if (IsEdgeAim(shot.aim)) {
        const Shot edgeShot = EdgeShot(shot, goal, plane);
        if (shot.aim == Aim::EdgeInside) ++edgeRounds_;
        return edgeShot;
    }
    if (shot.aim == Aim::RelocatedGoal && !goal.on) shot.aim = Aim::GoalMouth;
    shot.target = TargetFor(shot.aim, goal, static_cast<float>(shot.end) * plane);
    if (shot.aim == Aim::GoalMouth && !InsideMouth(shot.target.X, shot.target.Z, 0.0f)) shot.aim = Aim::Wall;
    shot.start = kShotStart;
    if (plane <= 0.0f) {
        // Thrown along +Y at the positive-Y end's plane (along -Y at the other), from in front of it.
        const float runUp = std::min(kThrowRunUp, plane + arena::kBackWallContactY - kThrowStartClearance);
        shot.start.Y = static_cast<float>(shot.end) * (plane - runUp);
    }
    // A throw under gravity that reaches the target after kFlightSeconds.
    const float t = kFlightSeconds;
    shot.velocity = {(shot.target.X - shot.start.X) / t, (shot.target.Y - shot.start.Y) / t,
                     (shot.target.Z - shot.start.Z) / t + 0.5f * arena::kGravity * t};
    return shot;
}

}  // namespace sim
