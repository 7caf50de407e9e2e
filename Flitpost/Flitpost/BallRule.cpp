// The ball rule at the back walls: at a switched-on end the ball passes the back-wall plane only
// through the relocated goal; anywhere else it is sent back into the field.
#include <cstdint>

#include "Flitpost.h"
#include "GoalSpot.h"
#include "ModuleState.h"

void Flitpost::CheckBallAtGoals(CarWrapper) {
    using namespace plugin_state;

    ServerWrapper server = GetMatchServer();
    if (!server) return;
    BallWrapper ball = server.GetBall();
    if (!ball) return;
    if (server.GetGoals().Count() < 2) return;

    const Vector location = ball.GetLocation();
    const Vector velocity = ball.GetVelocity();
    const float positivePlane = static_cast<float>(backWallLocation);
    // Negated as an integer before converting; widened so that the lowest int negates soundly.
    const float negativePlane = static_cast<float>(-static_cast<std::int64_t>(backWallLocation));

    // The positive-Y end is tested first: with a negative back wall both conditions can hold.
    bool enabled;
    const Vector* spot;
    int goalIndex;
    if (location.Y > positivePlane && velocity.Y > 0.0f) {
        enabled = orangeGoalEnabled;
        spot = &orangeGoalLocation;
        goalIndex = 1;
    } else if (location.Y < negativePlane && velocity.Y < 0.0f) {
        enabled = blueGoalEnabled;
        spot = &blueGoalLocation;
        goalIndex = 0;
    } else {
        return;
    }
    if (!enabled) return;

    if (goal_spot::InsideGoal(location, spot->X, spot->Z)) {
        hostCvars->log("within goal");
        if (!hostGame->IsInOnlineGame()) {
            GoalWrapper goal = server.GetGoals().Get(goalIndex);
            if (goal) {
                Vector hitLocation{0.0f, 0.0f, 0.0f};
                ball.eventOnHitGoal(goal, hitLocation);
            }
            return;
        }
    }
    ball.SetVelocity({velocity.X, -velocity.Y, velocity.Z});
}
