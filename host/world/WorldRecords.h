#pragma once
// What a game world reports: goals and the notable things that happened to the ball.
#include <cstdint>

#include "quorvel/ValueTypes.h"

namespace host {

enum class Team : int { Blue = 0, Orange = 1 };

// Goal object 0 (negative-Y end) is blue's goal, so orange scores there; goal object 1 is orange's.
constexpr Team TeamAttackingGoal(int goalIndex) { return goalIndex == 0 ? Team::Orange : Team::Blue; }

enum class GoalCause {
    HitGoalEvent,  // BallWrapper::eventOnHitGoal, as a plugin calls it
    GoalMouth,     // the ball crossed the back wall inside the game's own goal mouth
};

struct GoalRecord {
    int goalIndex = 0;
    Team scoringTeam = Team::Blue;
    GoalCause cause = GoalCause::HitGoalEvent;
    Vector ballLocation;  // where the ball was when the goal counted
    Vector hitLocation;   // what the scorer passed (the game's own goal mouth passes the ball's place)
    double time = 0.0;    // world clock, seconds
    std::uint64_t step = 0;
};

enum class WorldEventKind {
    Kickoff,         // ball parked at the centre, countdown begun
    WallBounce,      // floor, ceiling or side wall
    BackWallBounce,  // the back wall outside the game's own goal mouth sent the ball back
    Goal,            // a goal counted (see the goal list for the details)
    VelocitySet,     // a plugin set the ball's velocity (the game that runs the match)
    VelocityIgnored, // a plugin asked a client's view of the ball for a velocity; nothing changed
};

struct WorldEvent {
    WorldEventKind kind = WorldEventKind::Kickoff;
    double time = 0.0;
    std::uint64_t step = 0;
    Vector location;     // the ball's place
    Vector velocity;     // the ball's velocity after the event; VelocityIgnored: the one asked for
    int goalIndex = -1;  // Goal, BackWallBounce: the end (0 negative Y, 1 positive Y)
};

}  // namespace host
