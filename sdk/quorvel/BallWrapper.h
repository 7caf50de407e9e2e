#pragma once
#include "ActorWrapper.h"
#include "GoalWrapper.h"

class QUORVEL_SDK_API BallWrapper : public ActorWrapper {
public:
    explicit BallWrapper(std::uintptr_t address = 0) : ActorWrapper(address) {}

    // Scores the ball into `goal`. Only the game that runs the match can score.
    void eventOnHitGoal(GoalWrapper goal, Vector& hitLocation);
};
