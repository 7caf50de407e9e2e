// The limits a search hands its runs when --run-timeout gives none: a start value from the run's
// size until a few runs have been played, then ten times the slowest run so far, scaled by size
// where the slowest rate asks for more, never below the floor; and a hang under a limit shorter
// than the calibrated one is not taken as a finding.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "explore/RunSupervision.h"

// Named, not anonymous: the unity build puts several test files in one translation unit.
namespace run_limits_test {

struct Size {
    int games;
    int kickoffs;
};

sim::RunPlan Plan(Size size) {
    sim::RunPlan plan;
    plan.setup.games = size.games;
    for (int k = 1; k <= size.kickoffs; ++k) {
        sim::PlannedKickoff kickoff;
        kickoff.number = k;
        plan.kickoffs.push_back(kickoff);
    }
    return plan;
}

struct Played {
    Size size;
    double seconds;
};

// Five runs of 3 games and 3 kickoffs (10 units), the slowest 0.8 s: 0.08 s a unit.
const std::vector<Played> kWarm{{{3, 3}, 0.1}, {{3, 3}, 0.2}, {{3, 3}, 0.8}, {{3, 3}, 0.3}, {{3, 3}, 0.4}};
// As a release build plays them: a few milliseconds each.
const std::vector<Played> kFast{{{3, 4}, 0.004}, {{2, 2}, 0.003}, {{16, 10}, 0.06}, {{1, 1}, 0.002}, {{5, 3}, 0.01}};

struct Hang {
    double limit;  // the limit it hung under
    bool stands;
};

struct LimitCase {
    const char* name;
    double given;  // --run-timeout; 0: none
    std::vector<Played> played;
    Size run;
    double limit;
    std::optional<Hang> hang;
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class RunLimitsTest : public testing::TestWithParam<LimitCase> {};

TEST_P(RunLimitsTest, GivesTheRunItsLimit) {
    const LimitCase& c = GetParam();
    sim::RunLimits limits(c.given);
    for (const Played& run : c.played) limits.Played(Plan(run.size), run.seconds);
    const sim::RunPlan plan = Plan(c.run);
    EXPECT_NEAR(limits.For(plan), c.limit, 1e-9);
    if (c.hang) {
        EXPECT_EQ(limits.HangStands(plan, c.hang->limit), c.hang->stands) << "a hang under " << c.hang->limit << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunLimitsTest,
    testing::Values(
        LimitCase{"GivenWinsOverWhatWasPlayed", 7.0, kWarm, {16, 10}, 7.0, Hang{7.0, true}},
        // 16 games of 10 kickoffs: 161 units at 0.1 s.
        LimitCase{"StartValueGrowsWithTheRun", 0.0, {}, {16, 10}, 16.1, std::nullopt},
        LimitCase{"StartValueHasTheFloor", 0.0, {}, {1, 1}, 5.0, std::nullopt},
        LimitCase{"StartValueUntilFiveRunsArePlayed", 0.0, {kWarm.begin(), kWarm.begin() + 4}, {11, 5}, 5.6, std::nullopt},
        LimitCase{"TenTimesTheSlowestOnceWarm", 0.0, kWarm, {3, 3}, 8.0, std::nullopt},
        // 0.08 s a unit for 161 units, ten times over.
        LimitCase{"ABiggerRunGetsTheSlowestRateForItsSize", 0.0, kWarm, {16, 10}, 128.8, std::nullopt},
        LimitCase{"ASmallerRunKeepsTheSlowestRunsTime", 0.0, kWarm, {1, 1}, 8.0, std::nullopt},
        LimitCase{"FastRunsGetTheFloor", 0.0, kFast, {16, 10}, 5.0, Hang{5.0, true}},
        // Runs of a second each on a slow machine: the start value of 5 s was too short to call
        // a run hung, the calibrated 10 s is not.
        LimitCase{"AHangUnderAShortStartValueDoesNotStand", 0.0,
                  {{{3, 3}, 1.0}, {{3, 3}, 1.0}, {{3, 3}, 1.0}, {{3, 3}, 1.0}, {{3, 3}, 1.0}}, {3, 3}, 10.0,
                  Hang{5.0, false}},
        LimitCase{"AHangUnderTheCalibratedLimitStands", 0.0, kWarm, {3, 3}, 8.0, Hang{8.0, true}}),
    [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

}  // namespace run_limits_test
