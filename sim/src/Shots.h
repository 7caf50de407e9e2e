#pragma once
// Shots from midfield at the back walls: where they are aimed and how fast the ball must go.
#include <cstdint>
#include <random>
#include <string>

#include "GoalSighting.h"
#include "quorvel/ValueTypes.h"

namespace sim {

enum class Aim {
    RelocatedGoal,  // inside the relocated goal the match host shows
    GoalMouth,      // inside the game's own goal mouth, outside the relocated goal
    Wall,           // elsewhere on the back wall
};
const char* AimName(Aim aim);

struct Shot {
    int end = 1;       // +1: the positive-Y back wall, -1: the negative-Y one
    Aim aim = Aim::Wall;
    Vector target;     // where the ball's centre crosses Y = end * backWall
    Vector start;
    Vector velocity;
};

// Draws shots with the simulator's own random engine, so a seed repeats a run's shots.
class ShotPlanner {
public:
    explicit ShotPlanner(std::uint32_t seed) : engine_(seed) {}

    // The `index`th shot of a kickoff. Aims cycle: the wall, the goal mouth, the relocated goal. A
    // relocated goal that the match host does not show (its end is off) becomes the goal mouth.
    Shot Plan(int index, const SightedGoals& hostGoals, int backWall);

private:
    float Uniform(float low, float high);
    Vector TargetFor(Aim aim, int end, const SightedGoal& goal, int backWall);

    std::mt19937 engine_;
};

}  // namespace sim
