// The simulated match and its checks, in-process.
#include <gtest/gtest.h>

#include <string>

#include "SimTestSupport.h"

namespace {

TEST(ScenarioTest, FaultFreeRunAgreesAtEveryKickoffAndScoresOnlyThroughRelocatedGoals) {
    SimRun run(SmallRun(6));
    const sim::Totals totals = run.Run();
    EXPECT_EQ(totals.violations, 0);
    EXPECT_EQ(totals.kickoffsInDisagreement, 0);
    ASSERT_EQ(run.recorder.kickoffs.size(), 6u);
    for (const sim::KickoffRecord& kickoff : run.recorder.kickoffs) {
        SCOPED_TRACE(kickoff.number);
        EXPECT_TRUE(kickoff.agree);
        ASSERT_EQ(kickoff.games.size(), 3u);
        // Both ends are switched on by default: every game shows both goals, 1786 x 642.
        for (const sim::SightedGoals& goals : kickoff.games) {
            for (const sim::SightedGoal* goal : {&goals.negativeY, &goals.positiveY}) {
                EXPECT_TRUE(goal->drawn);
                EXPECT_NEAR(goal->width, 1786.0f, 1.0f);
                EXPECT_NEAR(goal->height, 642.0f, 1.0f);
                EXPECT_GE(goal->x, -2051);
                EXPECT_LE(goal->x, 2051);
                EXPECT_GE(goal->z, 321);
                EXPECT_LE(goal->z, 1709);
            }
        }
        EXPECT_EQ(kickoff.relay.sent, 4u) << "bgoal, ogoal, benable, oenable";
        EXPECT_EQ(kickoff.relay.delivered, 12u) << "each to all three games";
    }
    // With both ends on, shots at the wall and the game's own goal mouth come back, and the third
    // shot of every kickoff scores through the relocated goal.
    for (const sim::ShotRecord& shot : run.recorder.shots) {
        SCOPED_TRACE("kickoff " + std::to_string(shot.kickoff) + " shot " + std::to_string(shot.number));
        if (shot.shot.aim == sim::Aim::RelocatedGoal)
            EXPECT_EQ(shot.outcome, sim::Outcome::RelocatedGoal);
        else
            EXPECT_EQ(shot.outcome, sim::Outcome::SentBack);
    }
    EXPECT_EQ(totals.outcomes[static_cast<int>(sim::Outcome::RelocatedGoal)], 6);
}

TEST(ScenarioTest, SwitchedOffEndKeepsTheGamesOwnGoalMouth) {
    sim::SimOptions options = SmallRun(4);
    options.blueSwitch = false;  // the positive-Y end
    SimRun run(options);
    const sim::Totals totals = run.Run();
    EXPECT_EQ(totals.violations, 0);
    for (const sim::KickoffRecord& kickoff : run.recorder.kickoffs)
        for (const sim::SightedGoals& goals : kickoff.games) {
            EXPECT_FALSE(goals.positiveY.drawn);
            EXPECT_TRUE(goals.negativeY.drawn);
        }
    for (const sim::ShotRecord& shot : run.recorder.shots) {
        if (shot.shot.end < 0) continue;
        EXPECT_FALSE(shot.endSwitchedOn);
        EXPECT_TRUE(shot.outcome == sim::Outcome::GoalMouthGoal || shot.outcome == sim::Outcome::WallBounce)
            << sim::OutcomeName(shot.outcome);
    }
}

TEST(ScenarioTest, RelayFaultsCauseReportedDisagreementsNotFailures) {
    sim::SimOptions options = SmallRun(30);
    options.faults.loss = 0.5;
    options.faults.delay = 0.3;
    SimRun run(options);
    const sim::Totals totals = run.Run();
    EXPECT_GT(totals.relay.dropped, 0u);
    EXPECT_GT(totals.kickoffsInDisagreement, 0);
    EXPECT_EQ(totals.violations, 0) << "disagreement under faults is reported, not a broken invariant";
    int disagreements = 0;
    for (const sim::KickoffRecord& kickoff : run.recorder.kickoffs) disagreements += kickoff.agree ? 0 : 1;
    EXPECT_EQ(disagreements, totals.kickoffsInDisagreement);
}

TEST(ScenarioTest, GoalRuleBeyondTheWallIsCaughtAsABrokenInvariant) {
    // With the plugin's back-wall plane behind the real wall, the ball can only reach it through
    // the game's own goal mouth, so it passes a switched-on back wall outside the relocated goal:
    // the checks must say so.
    sim::SimOptions options = SmallRun(3);
    options.backWall = 5200;
    SimRun run(options);
    const sim::Totals totals = run.Run();
    EXPECT_GT(totals.violations, 0);
    ASSERT_FALSE(run.recorder.violations.empty());
    for (const sim::Violation& violation : run.recorder.violations)
        EXPECT_NE(violation.what.find("switched-on"), std::string::npos) << violation.what;
}

}  // namespace
