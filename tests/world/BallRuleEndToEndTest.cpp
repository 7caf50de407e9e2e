// The ball rule in a running stand-in world: the plugin's own car-input hook, the physics and the
// back walls together. The positive-Y end is switched on with its goal moved up and aside; the
// negative-Y end is switched off.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "support/InProcessFlitpost.h"
#include "support/TempFolder.h"

namespace {

struct ShotCase {
    const char* name;
    Vector from;
    Vector velocity;
    bool scores;
    int goalIndex;
    host::GoalCause cause;
    bool logsWithinGoal;
};

void PrintTo(const ShotCase& c, std::ostream* out) { *out << c.name; }

class BallRuleGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGoalState();
        plugin_state::orangeGoalEnabled = true;
        plugin_state::orangeGoalLocation = {1500.0f, 5015.0f, 1000.0f};
        host::World& world = game.world();
        world.StartLocalMatch();
        world.AddPlayer(1, "Blue Striker", host::Team::Blue);
        world.AddPlayer(2, "Orange Keeper", host::Team::Orange);
        world.SetLocalPlayer(1);
    }
    void TearDown() override { ResetGoalState(); }

    TempFolder folder{"shot"};
    host::Host game{{folder.path(), "shot"}};
    InProcessFlitpost plugin{game, true};
};

class ShotTest : public BallRuleGameTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(ShotTest, EndsAsTheRuleSays) {
    const ShotCase& c = GetParam();
    host::World& world = game.world();
    world.PlaceBall(c.from);
    world.SetBallVelocity(c.velocity);

    float deepest = 0.0f;  // how far past the centre line the ball got, towards its end
    for (int tick = 0; tick < 3 * 120 && world.Goals().empty(); ++tick) {
        game.Tick();
        deepest = std::max(deepest, c.velocity.Y > 0.0f ? world.BallLocation().Y : -world.BallLocation().Y);
    }

    EXPECT_EQ(std::count(game.console().Lines().begin(), game.console().Lines().end(), "within goal") > 0,
              c.logsWithinGoal);
    if (c.scores) {
        ASSERT_EQ(world.Goals().size(), 1u);
        EXPECT_EQ(world.Goals()[0].goalIndex, c.goalIndex);
        EXPECT_EQ(world.Goals()[0].cause, c.cause);
        EXPECT_EQ(world.Score(host::TeamAttackingGoal(c.goalIndex)), 1);
        EXPECT_TRUE(world.AwaitingKickoff());
    } else {
        EXPECT_TRUE(world.Goals().empty());
        // Sent back as soon as it passed the plane, before the back wall itself was reached.
        EXPECT_GT(deepest, 5015.0f);
        EXPECT_LT(deepest, 5120.0f);
        EXPECT_LT(world.BallLocation().Y, 5015.0f);
        EXPECT_LT(world.BallVelocity().Y, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    BallRule, ShotTest,
    ::testing::Values(
        ShotCase{"AtRelocatedGoalScores", {1500.0f, 3500.0f, 1000.0f}, {0.0f, 2500.0f, 300.0f}, true, 1,
                 host::GoalCause::HitGoalEvent, true},
        ShotCase{"AtGameGoalOfSwitchedOnEndComesBack", {0.0f, 3500.0f, 93.0f}, {0.0f, 2500.0f, 0.0f}, false, -1,
                 host::GoalCause::HitGoalEvent, false},
        ShotCase{"AtGameGoalOfSwitchedOffEndScoresThere", {0.0f, -3500.0f, 93.0f}, {0.0f, -2500.0f, 0.0f}, true, 0,
                 host::GoalCause::GoalMouth, false}),
    [](const auto& info) { return std::string(info.param.name); });

// So fast that one step takes the ball from before the relocated goal's plane to wholly behind
// the game's own goal line: the plugin sends it back, and the game must not count the ball that
// is already on its way back. The start is moved through one step's length so that every depth
// behind the plane is met.
TEST_F(BallRuleGameTest, FastShotAtTheGameGoalOfASwitchedOnEndNeverCounts) {
    constexpr float kSpeed = 30000.0f;  // 250 units per tick
    host::World& world = game.world();
    for (float start = 3500.0f; start < 3750.0f; start += 10.0f) {
        SCOPED_TRACE("starting at Y = " + std::to_string(start));
        world.PlaceBall({0.0f, start, 93.0f});
        world.SetBallVelocity({0.0f, kSpeed, 0.0f});
        int tick = 0;
        while (world.BallVelocity().Y > 0.0f && tick++ < 60) game.Tick();
        ASSERT_LT(world.BallVelocity().Y, 0.0f) << "the plugin sent it back";
        game.Tick();
        game.Tick();
        EXPECT_TRUE(world.Goals().empty());
        EXPECT_LT(world.BallLocation().Y, 5015.0f);
    }
}

}  // namespace
