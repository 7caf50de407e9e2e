// Probing every game's goals: holds for the plugin as it is, and catches a game whose goals are
// other than its delivered messages give it (here the simulator is told other goals than the game
// holds, which is the same disagreement seen from the other side).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "checks/GoalProbes.h"
#include "SimTestSupport.h"

namespace {

// One kickoff under way (a session's first step): the goals are delivered, the ball waits at the
// centre.
class GoalProbesTest : public testing::Test {
protected:
    GoalProbesTest() : run_(SmallRun(1)) {
        run_.runner().Begin();
        run_.runner().Take(sim::PlayStep(sim::Play::Kickoff, 1));
    }

    sim::ProbeResult Probe(int game, const std::function<void(sim::HeldGoals&)>& change = nullptr,
                           bool takesPart = true) {
        sim::HeldGoals held = run_.match().delivered().Held(game);
        if (change) change(held);
        return sim::ProbeGoals(run_.match().game(game), held, takesPart);
    }

    SimRun run_;
};

TEST_F(GoalProbesTest, HoldsInEveryGameAndLeavesTheBallAsItWas) {
    host::World& world = run_.match().authority();
    const Vector at = world.BallLocation();
    for (int game = 0; game < run_.match().GameCount(); ++game) {
        SCOPED_TRACE("game " + std::to_string(game + 1));
        const sim::ProbeResult result = Probe(game);
        // The match host: both ends, each edge on and half a unit out; a client also inside and the centre.
        EXPECT_EQ(result.probes, game == 0 ? 2 * 8 : 2 * 13);
        EXPECT_TRUE(result.wrong.empty()) << result.wrong.front();
    }
    EXPECT_EQ(world.BallLocation().X, at.X);
    EXPECT_EQ(world.BallLocation().Z, at.Z);
    EXPECT_TRUE(world.Goals().empty()) << "the match host was never probed where a goal counts";
}

struct WrongGoalsCase {
    const char* name;
    int game;
    std::function<void(sim::HeldGoals&)> change;  // what the simulator is told instead
    bool takesPart;
    const char* wrong;  // a part of the first complaint
};
void PrintTo(const WrongGoalsCase& c, std::ostream* os) { *os << c.name; }

class WrongGoalsTest : public GoalProbesTest, public testing::WithParamInterface<WrongGoalsCase> {};

TEST_P(WrongGoalsTest, IsCaught) {
    const WrongGoalsCase& c = GetParam();
    const sim::ProbeResult result = Probe(c.game, c.change, c.takesPart);
    ASSERT_FALSE(result.wrong.empty());
    EXPECT_NE(result.wrong.front().find(c.wrong), std::string::npos) << result.wrong.front();
    // Every failing point is kept for the events file, not only the first the line names: the
    // point its line names, where the ball was put, what the rule asks there and what the game did.
    ASSERT_EQ(result.failed.size(), result.wrong.size());
    for (size_t i = 0; i < result.failed.size(); ++i) {
        const sim::FailedProbe& failed = result.failed[i];
        SCOPED_TRACE(result.wrong[i]);
        EXPECT_NE(result.wrong[i].find(" plane " + failed.point + " "), std::string::npos) << failed.point;
        EXPECT_TRUE(failed.end == "positive_y" || failed.end == "negative_y") << failed.end;
        EXPECT_GT(std::abs(failed.at[1]), 5000.0f) << "just past a back-wall plane";
        EXPECT_FALSE(failed.expected.empty());
        EXPECT_FALSE(failed.outcome.empty());
        EXPECT_NE(failed.expected, failed.outcome);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrongGoalsTest,
    testing::Values(
        // The game's goal is one unit wider to the low-X side than its messages say: a ball half a
        // unit outside the low-X edge scores in the match host, and is found inside in a client.
        WrongGoalsCase{"MatchHostsGoalOneUnitTooWide", 0, [](sim::HeldGoals& h) { h.positiveY.x += 1; }, true,
                       "counted a goal, outside the relocated goal"},
        WrongGoalsCase{"ClientsGoalOneUnitTooWide", 1, [](sim::HeldGoals& h) { h.negativeY.x += 1; }, true,
                       "was found inside the relocated goal"},
        // One unit lower than the game's: half a unit inside the game's bottom edge lies outside
        // the messages' goal, and half a unit inside their top edge outside the game's.
        WrongGoalsCase{"ClientsGoalOneUnitOffInHeight", 2, [](sim::HeldGoals& h) { h.positiveY.z -= 1; }, true,
                       "inside the relocated goal its delivered messages give it"},
        WrongGoalsCase{"ClientsGoalOneUnitTooNarrow", 1, [](sim::HeldGoals& h) { h.positiveY.x -= 2; }, true,
                       "was not found inside"},
        WrongGoalsCase{"MatchHostActsAtASwitchedOffEnd", 0, [](sim::HeldGoals& h) { h.negativeY.on = false; },
                       true, "switch that end off"},
        WrongGoalsCase{"ClientActsWithoutTakingPart", 2, nullptr, false, "takes no part"}),
    [](const testing::TestParamInfo<WrongGoalsCase>& info) { return std::string(info.param.name); });

// At a back wall of 0 and below each plane stands at or past the other: a ball just past one is past
// both, so in the match host each car's input in turn may send it back at one end and then at the
// other. Every game's probes hold, every point lies just past its plane, and other goals than the
// game's are still caught there.
struct PastCentreCase {
    const char* name;
    int backWall;
};
void PrintTo(const PastCentreCase& c, std::ostream* os) { *os << c.name; }

class GoalProbesPastCentreTest : public testing::TestWithParam<PastCentreCase> {
protected:
    GoalProbesPastCentreTest() : run_(Options(GetParam().backWall)) {
        run_.runner().Begin();
        run_.runner().Take(sim::PlayStep(sim::Play::Kickoff, 1));
    }
    static sim::SimOptions Options(int backWall) {
        sim::SimOptions options = SmallRun(1);
        options.backWall = backWall;
        return options;
    }
    SimRun run_;
};

TEST_P(GoalProbesPastCentreTest, HoldInEveryGameAndCatchAGoalOneUnitOff) {
    const int back = GetParam().backWall;
    for (int game = 0; game < run_.match().GameCount(); ++game) {
        SCOPED_TRACE("game " + std::to_string(game + 1));
        const sim::HeldGoals held = run_.match().delivered().Held(game);
        const sim::ProbeResult result = sim::ProbeGoals(run_.match().game(game), held, true);
        // The match host leaves out the points sent back into the other end's goal, where one counts.
        if (game == 0) EXPECT_GT(result.probes, 0);
        else EXPECT_EQ(result.probes, 2 * 13);
        EXPECT_TRUE(result.wrong.empty()) << result.wrong.front();
    }
    EXPECT_TRUE(run_.match().authority().Goals().empty()) << "the match host was never probed where a goal counts";

    // Told other goals than the game's: the match host its positive-Y end switched off (a point
    // one unit beside its goal may be sent back into the other end's, which it does not probe), a
    // client a goal one unit wider.
    for (int game = 0; game < run_.match().GameCount(); ++game) {
        SCOPED_TRACE("game " + std::to_string(game + 1));
        sim::HeldGoals told = run_.match().delivered().Held(game);
        if (game == 0) told.positiveY.on = false;
        else told.positiveY.x += 1;
        const sim::ProbeResult caught = sim::ProbeGoals(run_.match().game(game), told, true);
        ASSERT_FALSE(caught.failed.empty());
        for (const sim::FailedProbe& failed : caught.failed)
            EXPECT_NEAR(failed.at[1], failed.end == "positive_y" ? back : -back, 0.01f) << failed.point;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GoalProbesPastCentreTest,
                         testing::Values(PastCentreCase{"PlanesMeetAtTheCentre", 0}, PastCentreCase{"OneUnitPast", -1},
                                         PastCentreCase{"PastTheCentre", -2000},
                                         PastCentreCase{"BehindTheFarWall", -7000}),
                         [](const testing::TestParamInfo<PastCentreCase>& info) { return std::string(info.param.name); });

}  // namespace
