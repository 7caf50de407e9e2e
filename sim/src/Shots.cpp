#include "Shots.h"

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
constexpr float kRelocatedHalfWidth = 893.0f;
constexpr float kRelocatedHalfHeight = 321.0f;

bool InsideRelocated(const SightedGoal& goal, float x, float z, float margin) {
    return goal.drawn && std::fabs(x - static_cast<float>(goal.x)) < kRelocatedHalfWidth + margin &&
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
    }
    return "?";
}

float ShotPlanner::Uniform(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(engine_);
}

Vector ShotPlanner::TargetFor(Aim aim, int end, const SightedGoal& goal, int backWall) {
    const float y = static_cast<float>(end * backWall);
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
                            goal.z + kRelocatedHalfHeight - kMargin);
                return {x, y, z};
            case Aim::GoalMouth:
                x = Uniform(-arena::kGoalMouthHalfWidth + kMargin, arena::kGoalMouthHalfWidth - kMargin);
                z = Uniform(lowest, arena::kGoalMouthHeight - kMargin);
                if (!InsideRelocated(goal, x, z, kMargin)) return {x, y, z};
                break;
            case Aim::Wall:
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

Shot ShotPlanner::Plan(int index, const SightedGoals& hostGoals, int backWall) {
    Shot shot;
    shot.end = std::bernoulli_distribution(0.5)(engine_) ? 1 : -1;
    const SightedGoal& goal = shot.end > 0 ? hostGoals.positiveY : hostGoals.negativeY;
    static constexpr Aim kCycle[] = {Aim::Wall, Aim::GoalMouth, Aim::RelocatedGoal};
    shot.aim = kCycle[index % 3];
    if (shot.aim == Aim::RelocatedGoal && !goal.drawn) shot.aim = Aim::GoalMouth;
    shot.target = TargetFor(shot.aim, shot.end, goal, backWall);
    shot.start = kShotStart;
    // A throw under gravity that reaches the target after kFlightSeconds.
    const float t = kFlightSeconds;
    shot.velocity = {(shot.target.X - shot.start.X) / t, (shot.target.Y - shot.start.Y) / t,
                     (shot.target.Z - shot.start.Z) / t + 0.5f * arena::kGravity * t};
    return shot;
}

}  // namespace sim
