// The ball rule applied to the match host's ball and goals, for comparison with the game.
#include "checks/BallRuleJudge.h"

#include <cstdint>

#include "host/Host.h"
#include "host/world/World.h"
#include "model/GoalGeometry.h"

namespace sim {

namespace {

struct Expected {
    int goalIndex = -1;  // a goal counted in this goal object
    bool acted = false;  // the rule scored or sent the ball back at least once
    host::BallState ball;
};

}  // namespace

void BallRuleJudge::BeforeTick(const host::World& authority) {
    judge_ = authority.RunsMatch() && !authority.AwaitingKickoff();
    before_ = {authority.BallLocation(), authority.BallVelocity()};
    goalsBefore_ = authority.Goals().size();
}

std::optional<std::string> BallRuleJudge::AfterTick(const host::World& authority, const HeldGoals& held,
                                                     int backWall) {
    if (!judge_) return std::nullopt;
    Expected expected;
    expected.ball = before_;
    if (host::ResolveContacts(expected.ball).kind == host::ContactKind::GoalMouth)
        return std::nullopt;  // the game's own goal counts before any hook runs
    host::Integrate(expected.ball, static_cast<float>(host::kTickSeconds));
    const float outwardBeforeRule = expected.ball.velocity.Y;

    const float plane = static_cast<float>(backWall);
    const float minusPlane = static_cast<float>(-std::int64_t{backWall});
    const Vector at = expected.ball.location;
    const size_t cars = authority.PlayerIds().size();
    for (size_t car = 0; car < cars && expected.goalIndex < 0; ++car) {
        Vector& v = expected.ball.velocity;
        int end = 0;
        if (at.Y > plane && v.Y > 0.0f) end = 1;
        else if (at.Y < minusPlane && v.Y < 0.0f) end = -1;
        if (end == 0 || !held.AtEnd(end).on) continue;
        expected.acted = true;
        if (StrictlyInsideRelocatedGoal(held.AtEnd(end).x, held.AtEnd(end).z, at)) expected.goalIndex = EndIndex(end);
        else v.Y = -v.Y;
    }
    if (expected.acted) ++ruleActions_;

    const auto& goals = authority.Goals();
    const bool scored = goals.size() > goalsBefore_;
    const host::GoalRecord* goal = scored ? &goals[goalsBefore_] : nullptr;
    const bool hitGoal = goal != nullptr && goal->cause == host::GoalCause::HitGoalEvent;
    // Worded only for a finding: formatting the point every tick cost a tenth of a run.
    const auto where = [&at] { return DescribePoint(at); };
    if (expected.goalIndex >= 0) {
        if (hitGoal && goal->goalIndex == expected.goalIndex) return std::nullopt;
        return "the ball was inside the relocated goal at " + where() +
               ", moving outward, but no goal counted there";
    }
    if (hitGoal) {
        const int end = goal->goalIndex == 1 ? 1 : -1;
        return std::string(held.AtEnd(end).on ? "a goal counted outside the relocated goal"
                                              : "a relocated goal scored at a switched-off end") +
               ", ball at " + where();
    }
    if (scored) return std::nullopt;  // the game's own goal mouth, judged where it was entered
    const Vector actual = authority.BallVelocity();
    const Vector wanted = expected.ball.velocity;
    if (actual.X == wanted.X && actual.Y == wanted.Y && actual.Z == wanted.Z) return std::nullopt;
    const bool wantedBack = wanted.Y != outwardBeforeRule;
    const bool wentBack = actual.Y != outwardBeforeRule;
    if (wantedBack && !wentBack)
        return "the ball passed the switched-on back wall outside the relocated goal at " + where() +
               " and was not sent back";
    if (!wantedBack && wentBack)
        return "the ball was sent back at " + where() +
               " where the goals the match host holds do not ask for it";
    return "the ball's velocity at " + where() + " is " + DescribePoint(actual) + ", the rule asks for " +
           DescribePoint(wanted);
}

}  // namespace sim
