// The simulated match and its checks, in-process.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include "SimTestSupport.h"
#include "checks/BallRuleCheck.h"
#include "checks/OutlineCheck.h"

namespace {

bool IsGoalAim(sim::Aim aim) { return aim == sim::Aim::RelocatedGoal || aim == sim::Aim::EdgeInside; }

TEST(ScenarioTest, FaultFreeRunAgreesAtEveryKickoffAndScoresOnlyThroughRelocatedGoals) {
    SimRun run(SmallRun(6));
    const sim::Totals totals = run.Run();
    EXPECT_EQ(totals.violations, 0);
    EXPECT_EQ(totals.kickoffsInDisagreement, 0);
    EXPECT_GT(totals.Count(sim::BallRuleCheck::kRuleActions), 0);
    ASSERT_EQ(run.recorder.kickoffs.size(), 6u);
    for (const sim::KickoffRecord& kickoff : run.recorder.kickoffs) {
        SCOPED_TRACE(kickoff.number);
        EXPECT_TRUE(kickoff.agree());
        ASSERT_EQ(kickoff.games.size(), 3u);
        ASSERT_EQ(kickoff.held.size(), 3u);
        // Both ends are switched on by default: every game shows both goals, 1786 x 642, where its
        // delivered messages put them.
        for (size_t game = 0; game < 3; ++game) {
            ASSERT_TRUE(kickoff.games[game].has_value()) << "game " << game + 1 << " was not read";
            const sim::SightedGoals& goals = *kickoff.games[game];
            for (int end : {-1, 1}) {
                const sim::SightedGoal& goal = end > 0 ? goals.positiveY : goals.negativeY;
                const sim::HeldEnd& held = kickoff.held[game].AtEnd(end);
                EXPECT_TRUE(goal.drawn);
                EXPECT_TRUE(held.on);
                EXPECT_NEAR(goal.width, 1786.0f, 1.0f);
                EXPECT_NEAR(goal.height, 642.0f, 1.0f);
                EXPECT_EQ(goal.x, held.x);
                EXPECT_EQ(goal.z, held.z);
                EXPECT_GE(held.x, -2051);
                EXPECT_LE(held.x, 2051);
                EXPECT_GE(held.z, 321);
                EXPECT_LE(held.z, 1709);
            }
        }
        EXPECT_EQ(kickoff.relay.sent, 4u) << "bgoal, ogoal, benable, oenable";
        EXPECT_EQ(kickoff.relay.delivered, 12u) << "each to all three games";
    }
    // With both ends on, shots at the wall, the game's own goal mouth and just outside an edge come
    // back; shots at the relocated goal and just inside an edge score.
    bool edges[2] = {false, false};
    for (const sim::ShotRecord& shot : run.recorder.shots) {
        SCOPED_TRACE("kickoff " + std::to_string(shot.kickoff) + " shot " + std::to_string(shot.number));
        EXPECT_EQ(shot.outcome, IsGoalAim(shot.shot.aim) ? sim::Outcome::RelocatedGoal : sim::Outcome::SentBack)
            << sim::AimName(shot.shot.aim);
        if (shot.shot.aim == sim::Aim::EdgeInside) edges[0] = true;
        if (shot.shot.aim == sim::Aim::EdgeOutside) edges[1] = true;
    }
    EXPECT_TRUE(edges[0] && edges[1]) << "boundary shots on both sides of an edge in every run";
    EXPECT_EQ(totals.outcomes[static_cast<int>(sim::Outcome::RelocatedGoal)], 6);
}

TEST(ScenarioTest, SwitchedOffEndKeepsTheGamesOwnGoalMouth) {
    sim::SimOptions options = SmallRun(4);
    options.blueSwitch = false;  // the positive-Y end
    SimRun run(options);
    const sim::Totals totals = run.Run();
    EXPECT_EQ(totals.violations, 0);
    for (const sim::KickoffRecord& kickoff : run.recorder.kickoffs)
        for (const std::optional<sim::SightedGoals>& goals : kickoff.games) {
            ASSERT_TRUE(goals.has_value());
            EXPECT_FALSE(goals->positiveY.drawn);
            EXPECT_TRUE(goals->negativeY.drawn);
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
    options.faults.dropRate = 0.5;
    options.faults.delayRate = 0.3;
    SimRun run(options);
    const sim::Totals totals = run.Run();
    EXPECT_GT(totals.relay.dropped, 0u);
    EXPECT_GT(totals.kickoffsInDisagreement, 0);
    EXPECT_EQ(totals.violations, 0) << "disagreement under faults is reported, not a broken check";
    int disagreements = 0;
    for (const sim::KickoffRecord& kickoff : run.recorder.kickoffs) disagreements += kickoff.agree() ? 0 : 1;
    EXPECT_EQ(disagreements, totals.kickoffsInDisagreement);
}

// A game whose plugin works with another plane than the one it must: what it does no longer
// matches its delivered messages, and the checks must say so. The ball rule and the outlines are
// both judged against the plane the game's own console holds, so the plugin is made to miss the
// change (its listener on the variable is dropped first).
struct MisbehavingGameCase {
    const char* name;
    int game;              // whose flit_post_back is changed to 4200
    const char* expected;  // in every violation
    bool ballRule;         // the ball rule (shots or probes) is caught too, not only the outlines
    bool pluginMissesIt;   // the console holds 4200 while the plugin keeps 5015
};
void PrintTo(const MisbehavingGameCase& c, std::ostream* os) { *os << c.name; }

class MisbehavingGameTest : public testing::TestWithParam<MisbehavingGameCase> {};

TEST_P(MisbehavingGameTest, IsCaught) {
    const MisbehavingGameCase& c = GetParam();
    SimRun run(SmallRun(4));
    host::Host& game = run.match().game(c.game);
    if (c.pluginMissesIt) {
        host::CVar* back = game.cvars().Find("flit_post_back");
        ASSERT_NE(back, nullptr);
        back->DropOwner(back->owner());
    }
    game.console().Execute("flit_post_back 4200");
    const sim::Totals totals = run.Run();
    EXPECT_GT(totals.violations, 0);
    ASSERT_FALSE(run.recorder.violations.empty());
    int ballRule = 0;
    for (const sim::Violation& violation : run.recorder.violations) {
        EXPECT_NE(violation.what.find(c.expected), std::string::npos) << violation.what;
        // The ball rule judged at shots, or at the probes (a kind of its own).
        if (violation.kind == sim::Violation::Kind::BallRule || violation.kind == sim::Violation::Kind::Probe)
            ++ballRule;
    }
    EXPECT_EQ(ballRule > 0, c.ballRule);
    EXPECT_EQ(totals.Count(sim::OutlineCheck::kMismatches), totals.violations - ballRule);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MisbehavingGameTest,
    testing::Values(MisbehavingGameCase{"MatchHostsBallRule", 0, "", true, true},
                    // The client's probes catch it as well as its outlines.
                    MisbehavingGameCase{"ClientsOutlinesAndProbes", 2, "game 3", true, true}),
    [](const testing::TestParamInfo<MisbehavingGameCase>& info) { return std::string(info.param.name); });

TEST(ScenarioTest, MatchHostsPluginMissingAPlaneChangeIsCaughtWithoutOutlines) {
    sim::SimOptions options = SmallRun(4);
    options.renderGoals = false;
    SimRun run(options);
    host::CVar* back = run.match().game(0).cvars().Find("flit_post_back");
    ASSERT_NE(back, nullptr);
    back->DropOwner(back->owner());
    run.match().game(0).console().Execute("flit_post_back 4200");
    const sim::Totals totals = run.Run();
    EXPECT_GT(totals.violations, 0) << "no outlines to read, and still caught";
    bool ballRule = false;
    for (const sim::Violation& violation : run.recorder.violations)
        if (violation.shot > 0) ballRule = true;
    EXPECT_TRUE(ballRule);
}

// A plane set in the match host's console after start-up is the one its ball rule must use: the
// judge and the shots follow the console, not the start-up option.
TEST(ScenarioTest, BallRuleIsJudgedOnThePlaneTheMatchHostsConsoleHoldsNow) {
    sim::SimOptions options = SmallRun(3);
    options.renderGoals = false;
    SimRun run(options);
    run.match().game(0).console().Execute("flit_post_back 4200");
    const sim::Totals totals = run.Run();
    EXPECT_EQ(totals.violations, 0);
    int sentBack = 0;
    for (const sim::ShotRecord& shot : run.recorder.shots) {
        if (shot.outcome != sim::Outcome::SentBack) continue;
        ++sentBack;
        EXPECT_NEAR(std::fabs(shot.ball.Y), 4200.0f, 40.0f) << "sent back at the console's plane";
    }
    EXPECT_GT(sentBack, 0);
}

}  // namespace
