// The shot planner's choices: each shot's draws depend only on the seed and the shot's place, and a
// shot is labelled by where it is really aimed.
#include <gtest/gtest.h>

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

}  // namespace
