// A run's kickoffs as a plan plays them and as a window session's user asks for them: what the
// ball does after a shot is judged, and the kickoff's rhythm and fault window.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "host/network/NetworkLink.h"
#include "host/world/World.h"
#include "common/Wording.h"
#include "SimTestSupport.h"

namespace {

// A session's shot is judged, then the free ball is put on a course into a goal at the +Y end, as
// a rebound would: the world counts that goal and parks the ball for a kickoff.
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
    sim::MatchRunner& runner = run.runner();
    runner.Begin();
    runner.Take(sim::PlayStep(sim::Play::ShootWall, 1));  // kicks off first
    ASSERT_EQ(run.recorder.shots.size(), 1u);
    const sim::ShotRecord judged = run.recorder.shots.back();
    ASSERT_TRUE(judged.outcome == sim::Outcome::SentBack || judged.outcome == sim::Outcome::WallBounce)
        << sim::OutcomeName(judged.outcome);

    const sim::Shot course = sim::ShotPlanner(7).Aimed(c.course, 1, run.match().delivered().Held(0), options.backWall);
    host::World& world = run.match().authority();
    world.PlaceBall(course.start);
    world.SetBallVelocity(course.velocity);
    for (int tick = 0; tick < 600 && run.recorder.shots.size() < 2 && !runner.StopRequested(); ++tick)
        runner.PlayOn();
    ASSERT_EQ(run.recorder.shots.size(), 2u) << "the free ball's goal reaches the observers";
    const sim::ShotRecord& free = run.recorder.shots.back();
    EXPECT_EQ(free.outcome, sim::Outcome::FreeBallGoal);
    EXPECT_EQ(free.kickoff, 1);
    EXPECT_EQ(free.number, 1) << "recorded against the shot it followed";
    EXPECT_GT(free.ball.Y, 0.0f);
    EXPECT_TRUE(world.AwaitingKickoff()) << "the parked ball asks for a kickoff";

    // The next shot kicks off first, which frees the ball: it reaches the wall again.
    runner.Take(sim::PlayStep(sim::Play::ShootWall, 1));
    ASSERT_EQ(run.recorder.shots.size(), 3u);
    const sim::ShotRecord next = run.recorder.shots.back();
    EXPECT_EQ(next.kickoff, 2);
    EXPECT_NE(next.outcome, sim::Outcome::None) << "ball at " << sim::DescribePoint(next.ball);
    runner.Take(sim::CloseStep());
    const sim::Totals totals = runner.Finish();
    EXPECT_EQ(totals.violations, 0);
    EXPECT_EQ(totals.shots, 2) << "the free ball is no shot of its own";
    EXPECT_EQ(totals.outcomes[static_cast<int>(sim::Outcome::FreeBallGoal)], 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FreeBallGoalTest,
    testing::Values(FreeBallCase{"IntoTheGoalMouthAtASwitchedOffEnd", false, sim::Aim::GoalMouth},
                    FreeBallCase{"ThroughTheRelocatedGoal", true, sim::Aim::RelocatedGoal}),
    [](const testing::TestParamInfo<FreeBallCase>& info) { return std::string(info.param.name); });

// What the relay's faults and the kickoff's rhythm are as each kickoff begins.
struct KickoffStarts : sim::RunObserver {
    void OnKickoff(sim::SimulatedMatch& match, const sim::KickoffRecord& kickoff) override {
        faultsOn.push_back(kickoff.faultsOn);
        relayDropping.push_back(match.network().faults().dropRate > 0.0);
        times.push_back(kickoff.time);
    }
    std::vector<bool> faultsOn;
    std::vector<bool> relayDropping;
    std::vector<double> times;
};

// Kickoffs of a plan without shots keep the run's rhythm and fault window; so do a window
// session's, which kicks off again by itself once the interval is up.
struct RhythmCase {
    const char* name;
    double kickoffInterval;
    int faultsUntil;
    std::vector<bool> faultsOnAt;  // the relay's loss, kickoff by kickoff
};
void PrintTo(const RhythmCase& c, std::ostream* os) { *os << c.name; }

class KickoffRhythmTest : public testing::TestWithParam<RhythmCase> {};

// A run of `kickoffs` kickoffs on the case's beat, dropping a fifth of its messages while its fault
// window is open.
sim::SimOptions RhythmRun(const RhythmCase& c, int kickoffs) {
    sim::SimOptions options = SmallRun(kickoffs);
    options.kickoffInterval = c.kickoffInterval;
    options.faultsUntil = c.faultsUntil;
    options.faults.dropRate = 0.2;
    return options;
}

TEST_P(KickoffRhythmTest, EachKickoffAppliesIntervalAndFaultWindow) {
    const RhythmCase& c = GetParam();
    sim::SimOptions options = RhythmRun(c, static_cast<int>(c.faultsOnAt.size()));
    options.shotsPerKickoff = 0;
    SimRun run(options);
    KickoffStarts starts;
    run.runner().AddObserver(&starts);
    run.Run();
    EXPECT_EQ(starts.faultsOn, c.faultsOnAt);
    EXPECT_EQ(starts.relayDropping, c.faultsOnAt);
    for (size_t i = 1; i < starts.times.size() && c.kickoffInterval > 0.0; ++i)
        EXPECT_NEAR(starts.times[i] - starts.times[i - 1], c.kickoffInterval, 1e-6) << "kickoff " << i + 1;
}

TEST_P(KickoffRhythmTest, AWindowSessionKicksOffAgainByItselfOnTheSameBeat) {
    const RhythmCase& c = GetParam();
    if (c.kickoffInterval <= 0.0) GTEST_SKIP() << "without a rhythm only its user kicks off";
    sim::SimOptions options = RhythmRun(c, 1);
    options.window = true;
    SimRun run(options);
    KickoffStarts starts;
    run.runner().AddObserver(&starts);
    run.runner().Begin();
    run.runner().Take(sim::PlayStep(sim::Play::Kickoff, 1));
    while (starts.times.size() < c.faultsOnAt.size() && !run.runner().StopRequested()) run.runner().PlayOn();
    run.runner().Take(sim::CloseStep());
    run.runner().Finish();
    EXPECT_EQ(starts.faultsOn, c.faultsOnAt);
    for (size_t i = 1; i < starts.times.size(); ++i)
        EXPECT_NEAR(starts.times[i] - starts.times[i - 1], c.kickoffInterval, 1e-6) << "kickoff " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KickoffRhythmTest,
    testing::Values(RhythmCase{"HalfASecond", 0.5, -1, {true, true}},
                    RhythmCase{"NoRhythmFaultsUntilTwo", 0.0, 2, {true, true, false}},
                    RhythmCase{"HalfASecondFaultsUntilOne", 0.5, 1, {true, false, false}}),
    [](const testing::TestParamInfo<RhythmCase>& info) { return std::string(info.param.name); });

}  // namespace
