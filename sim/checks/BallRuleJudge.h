#pragma once
// Judges the ball rule in the match host's game tick by tick: from the ball before the tick it
// works out where the hooks see the ball, what the rule must do there with the goals the match
// host holds by its delivered messages (DeliveredGoals), and compares that with what the game did.
// The rule, as this judge applies it: a ball past an end's plane (Y > B, or Y < -B) and moving
// outward, at a switched-on end, scores in that end's goal object when its centre is strictly
// inside the relocated goal (spot X ± 893, Z ± 321, bounds in single precision), and otherwise has
// its Y velocity reversed; every car's input update applies it once, the positive-Y end first.
#include <cstddef>
#include <optional>
#include <string>

#include "common/Wording.h"
#include "host/world/BallPhysics.h"
#include "model/GoalMessages.h"

namespace host {
class World;
}

namespace sim {

class BallRuleJudge {
public:
    // Just before the match host's game ticks.
    void BeforeTick(const host::World& authority);
    // Just after: `held` is what the match host's game holds by now (its deliveries come at the
    // start of the tick), `backWall` its flit_post_back as its console has it now. Returns what
    // went wrong, if the game did not do what the rule asks.
    std::optional<std::string> AfterTick(const host::World& authority, const HeldGoals& held, int backWall);

    // Shots judged with the ball past a switched-on plane (the rule had to act) so far.
    int RuleActions() const { return ruleActions_; }

private:
    bool judge_ = false;
    host::BallState before_;
    std::size_t goalsBefore_ = 0;
    int ruleActions_ = 0;
};

}  // namespace sim
