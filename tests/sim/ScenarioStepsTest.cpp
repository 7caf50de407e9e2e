// The scenario's steps as a driver that picks its own moments uses them (the live window): what
// the ball does after a shot is judged, and the kickoff's rhythm and fault window.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "SimTestSupport.h"
#include "checks/BallRuleJudge.h"
#include "host/world/World.h"

namespace {

// A shot is judged, then the free ball is put on a course into a goal at the +Y end, as a
// rebound would: the world counts that goal and parks the ball for a kickoff.
struct FreeBallCase {
    const char* name;
    bool positiveEndOn;  // flit_post_blue: the +Y end
    sim::Aim course;     // where the free ball goes
};
void PrintTo(const FreeBallCase& c, std::ostream* os) { *os << c.name; }

class FreeBallGoalTest : public testing::TestWithParam<FreeBallCase> {};

TEST_P(FreeBallGoalTest, IsRecordedAgainstItsShotCountedAndEndsTheKickoff) {
    const FreeBallCase& c = GetParam();
    sim::SimOptions options = SmallRun(1);
    options.blueSwitch = c.positiveEndOn;
    SimRun run(options);
    sim::MatchRunner& scenario = run.scenario();
    scenario.Begin();
    sim::KickoffRecord kickoff = scenario.StartKickoff(1);
    EXPECT_FALSE(scenario.KickoffNeeded());
    const sim::ShotRecord judged = scenario.PlayAimedShot(kickoff, 1, sim::Aim::Wall, 1);
    ASSERT_TRUE(judged.outcome == sim::Outcome::SentBack || judged.outcome == sim::Outcome::WallBounce)
        << sim::OutcomeName(judged.outcome);

    const sim::Shot course = sim::ShotPlanner(7).Aimed(c.course, 1, run.match().delivered().Held(0), options.backWall);
    host::World& world = run.match().authority();
    world.PlaceBall(course.start);
    world.SetBallVelocity(course.velocity);
    for (int tick = 0; tick < 600 && run.recorder.shots.size() < 2 && scenario.TickOnce(); ++tick) {
    }
    ASSERT_EQ(run.recorder.shots.size(), 2u) << "the free ball's goal reaches the observers";
    const sim::ShotRecord& free = run.recorder.shots.back();
    EXPECT_EQ(free.outcome, sim::Outcome::FreeBallGoal);
    EXPECT_EQ(free.kickoff, 1);
    EXPECT_EQ(free.number, 1) << "recorded against the shot it followed";
    EXPECT_GT(free.ball.Y, 0.0f);
    EXPECT_TRUE(world.AwaitingKickoff());
    EXPECT_TRUE(scenario.KickoffNeeded()) << "the parked ball asks for a kickoff";

    // The next kickoff frees the ball: its shot reaches the wall again.
    scenario.FinishKickoff(kickoff);
    kickoff = scenario.StartKickoff(2);
    const sim::ShotRecord next = scenario.PlayAimedShot(kickoff, 1, sim::Aim::Wall, 1);
    EXPECT_NE(next.outcome, sim::Outcome::None) << "ball at " << sim::DescribePoint(next.ball);
    scenario.FinishKickoff(kickoff);
    const sim::Totals totals = scenario.Finish();
    EXPECT_EQ(totals.violations, 0);
    EXPECT_EQ(totals.shots, 2) << "the free ball is no shot of its own";
    EXPECT_EQ(totals.outcomes[static_cast<int>(sim::Outcome::FreeBallGoal)], 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FreeBallGoalTest,
    testing::Values(FreeBallCase{"IntoTheGoalMouthAtASwitchedOffEnd", false, sim::Aim::GoalMouth},
                    FreeBallCase{"ThroughTheRelocatedGoal", true, sim::Aim::RelocatedGoal}),
    [](const testing::TestParamInfo<FreeBallCase>& info) { return std::string(info.param.name); });

// Kickoffs started step by step keep the run's rhythm and fault window, as Run's do.
struct RhythmCase {
    const char* name;
    double kickoffInterval;
    int faultsUntil;
    long long ticksPerKickoff;      // from the countdown until ticks stop; -1: they go on
    std::vector<bool> faultsOnAt;   // the relay's loss, kickoff by kickoff
};
void PrintTo(const RhythmCase& c, std::ostream* os) { *os << c.name; }

class KickoffRhythmTest : public testing::TestWithParam<RhythmCase> {};

TEST_P(KickoffRhythmTest, StartKickoffAppliesIntervalAndFaultWindow) {
    const RhythmCase& c = GetParam();
    sim::SimOptions options = SmallRun(static_cast<int>(c.faultsOnAt.size()));
    options.kickoffInterval = c.kickoffInterval;
    options.faultsUntil = c.faultsUntil;
    options.faults.dropRate = 0.2;
    SimRun run(options);
    sim::MatchRunner& scenario = run.scenario();
    scenario.Begin();
    for (size_t index = 0; index < c.faultsOnAt.size(); ++index) {
        const int number = static_cast<int>(index) + 1;
        SCOPED_TRACE("kickoff " + std::to_string(number));
        const double timeBefore = run.match().game(0).scheduler().Now();
        sim::KickoffRecord kickoff = scenario.StartKickoff(number);
        EXPECT_EQ(run.match().network().faults().dropRate > 0.0, c.faultsOnAt[index]);
        EXPECT_EQ(kickoff.faultsOn, c.faultsOnAt[index]);
        for (int tick = 0; tick < 400 && scenario.TickOnce(); ++tick) {
        }
        const long long ticks =
            std::llround((run.match().game(0).scheduler().Now() - timeBefore) / host::kTickSeconds);
        if (c.ticksPerKickoff < 0) {
            EXPECT_FALSE(scenario.KickoffNeeded());
        } else {
            EXPECT_EQ(ticks, c.ticksPerKickoff);
            EXPECT_TRUE(scenario.KickoffDue());
            EXPECT_TRUE(scenario.KickoffNeeded());
        }
        scenario.FinishKickoff(kickoff);
    }
    scenario.Finish();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KickoffRhythmTest,
    testing::Values(RhythmCase{"HalfASecond", 0.5, -1, 60, {true, true}},
                    RhythmCase{"NoRhythmFaultsUntilTwo", 0.0, 2, -1, {true, true, false}},
                    RhythmCase{"HalfASecondFaultsUntilOne", 0.5, 1, 60, {true, false, false}}),
    [](const testing::TestParamInfo<RhythmCase>& info) { return std::string(info.param.name); });

}  // namespace
