#pragma once
// What a run produces, kickoff by kickoff and shot by shot.
#include <string>
#include <vector>

#include "GoalSighting.h"
#include "Shots.h"
#include "host/network/NetworkLink.h"
#include "quorvel/ValueTypes.h"

namespace sim {

struct KickoffRecord {
    int number = 0;            // from 1
    double time = 0.0;         // the match host's clock when the countdown began
    int deliveryTicks = 0;     // ticks until the relay had nothing left to deliver
    host::RelayCounters relay; // what the relay did for this kickoff's messages
    bool sighted = false;      // the games draw their goals, so their spots could be read
    std::vector<SightedGoals> games;  // index 0: the match host's game
    bool agree = true;
};

enum class Outcome {
    RelocatedGoal,  // scored through the relocated goal
    GoalMouthGoal,  // scored in the game's own goal mouth
    SentBack,       // the plugin sent the ball back from a switched-on back wall
    WallBounce,     // the back wall itself sent the ball back (normal at a switched-off end)
    None,           // nothing at the back wall within the shot's time
};
const char* OutcomeName(Outcome outcome);
const char* OutcomeKey(Outcome outcome);  // for machine-readable output

struct ShotRecord {
    int kickoff = 0;
    int number = 0;  // from 1 within its kickoff
    Shot shot;
    Outcome outcome = Outcome::None;
    Vector ball;           // where the ball was at the outcome
    double time = 0.0;     // the match host's clock at the outcome
    bool endSwitchedOn = false;  // in the match host's game, as it shows the goals
    int goalIndex = -1;    // the goal object scored, if a goal
};

struct Violation {
    int kickoff = 0;
    int shot = 0;  // 0: not about a shot
    std::string what;
};

struct Totals {
    int kickoffs = 0;
    int shots = 0;
    int outcomes[5] = {0, 0, 0, 0, 0};
    int kickoffsInDisagreement = 0;
    int violations = 0;
    host::RelayCounters relay;
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
};

}  // namespace sim
