// The shot planner's choices: each shot's draws depend only on the seed and the shot's place, and a
// shot is labelled by where it is really aimed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "run/Shots.h"

namespace {

using sim::Aim;
using sim::HeldGoals;
using sim::Shot;
using sim::ShotPlanner;

constexpr int kBackWall = 5015;
constexpr int kShotsPerKickoff = 4;

// Relocated goals at both ends, away from the goal mouths.
HeldGoals Goals(int x) {
    HeldGoals goals;
    goals.negativeY = {true, x, 900};
    goals.positiveY = {true, -x, 1200};
    return goals;
}

void ExpectSameShot(const Shot& a, const Shot& b) {
    EXPECT_EQ(a.end, b.end);
    EXPECT_EQ(a.aim, b.aim);
    EXPECT_EQ(a.edge, b.edge);
    EXPECT_EQ(a.target.X, b.target.X);
    EXPECT_EQ(a.target.Z, b.target.Z);
}

// Every shot of `kickoff`, drawn by `a` and by `b` against the same goals, is the same shot.
void ExpectSameShotsOfKickoff(ShotPlanner& a, ShotPlanner& b, int kickoff) {
    for (int shot = 1; shot <= kShotsPerKickoff; ++shot) {
        SCOPED_TRACE(shot);
        a.BeginShot(kickoff, shot);
        b.BeginShot(kickoff, shot);
        ExpectSameShot(a.Next(Goals(2000), kBackWall), b.Next(Goals(2000), kBackWall));
    }
}

// A shot drawn after other shots against other goals is the shot drawn straight at its place: the
// goals earlier shots saw changed how many draws those took, not what this one draws.
TEST(ShotsTest, AShotsDrawsDependOnlyOnTheSeedAndItsPlace) {
    ShotPlanner straight(7);
    ShotPlanner after(7);
    for (int kickoff = 1; kickoff <= 3; ++kickoff) {
        for (int shot = 1; shot <= kShotsPerKickoff; ++shot) {
            after.BeginShot(kickoff, shot);
            after.Next(Goals(-2500 + 300 * shot), kBackWall);
        }
    }
    ExpectSameShotsOfKickoff(straight, after, 4);
}

// A kickoff that a goal ended early does not shift the aims of the kickoffs after it.
TEST(ShotsTest, AimsFollowThePlaceNotTheShotsTaken) {
    ShotPlanner full(3);
    ShotPlanner cut(3);
    for (int shot = 1; shot <= kShotsPerKickoff; ++shot) {
        full.BeginShot(1, shot);
        full.Next(Goals(2000), kBackWall);
    }
    cut.BeginShot(1, 1);
    cut.Next(Goals(2000), kBackWall);
    ExpectSameShotsOfKickoff(full, cut, 2);
}

// Where the relocated goal covers the whole goal mouth, a goal-mouth shot goes high at the wall and
// says so.
TEST(ShotsTest, AGoalMouthShotTheRelocatedGoalCoversIsAimedAtTheWall) {
    ShotPlanner planner(1);
    HeldGoals covering;
    covering.positiveY = {true, 0, 321};
    planner.BeginShot(1, 1);
    const Shot covered = planner.Aimed(Aim::GoalMouth, 1, covering, kBackWall);
    EXPECT_EQ(covered.aim, Aim::Wall);
    EXPECT_GT(covered.target.Z, 642.0f);

    planner.BeginShot(1, 2);
    EXPECT_EQ(planner.Aimed(Aim::GoalMouth, 1, Goals(2500), kBackWall).aim, Aim::GoalMouth);
}

// At a back wall of 0 and below each plane stands at or past the other and the centre lies past
// both: every shot starts in the arena in front of the plane it is aimed at (for the positive-Y end
// at lower Y, the negative-Y end's at higher Y), flies outward, and meets the plane at its target.
struct PastCentreCase {
    const char* name;
    int backWall;
    float plane;  // the positive-Y end's aimed plane (the negative-Y end's is its negation)
};
void PrintTo(const PastCentreCase& c, std::ostream* os) { *os << c.name; }

class ShotsPastCentreTest : public testing::TestWithParam<PastCentreCase> {};

TEST_P(ShotsPastCentreTest, StartInFrontOfThePlaneAndFlyOutward) {
    const PastCentreCase& c = GetParam();
    EXPECT_EQ(sim::AimPlane(c.backWall), c.plane);
    ShotPlanner planner(7);
    int shot = 0;
    for (int end : {1, -1}) {
        for (Aim aim : {Aim::RelocatedGoal, Aim::GoalMouth, Aim::Wall, Aim::EdgeOn, Aim::EdgeOutside, Aim::EdgeInside}) {
            SCOPED_TRACE(std::string(sim::AimName(aim)) + " at end " + std::to_string(end));
            planner.BeginShot(1, ++shot);
            const Shot taken = planner.Aimed(aim, end, Goals(1500), c.backWall);
            const float planeY = static_cast<float>(end) * c.plane;
            EXPECT_EQ(taken.target.Y, planeY);
            EXPECT_LT(static_cast<float>(end) * taken.start.Y, static_cast<float>(end) * planeY) << "in front of its plane";
            EXPECT_LT(std::abs(taken.start.Y), 5027.0f) << "in the arena";
            EXPECT_GT(static_cast<float>(end) * taken.velocity.Y, 0.0f) << "flying outward";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShotsPastCentreTest,
    testing::Values(PastCentreCase{"PlanesMeetAtTheCentre", 0, 0.0f}, PastCentreCase{"OneUnitPast", -1, -1.0f},
                    PastCentreCase{"PastTheCentre", -2000, -2000.0f},
                    // Behind the arena's far wall every ball there is past the plane: shots aim a
                    // little in front of that wall instead.
                    PastCentreCase{"BehindTheFarWall", -7000, -4827.0f}),
    [](const testing::TestParamInfo<PastCentreCase>& info) { return std::string(info.param.name); });

}  // namespace
