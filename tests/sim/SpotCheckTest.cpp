// Goal spots on the wire: form, range, who sends them, and the uniformity test over long runs.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "checks/SpotCheck.h"

namespace {

struct SentSpotCase {
    const char* name;
    const char* content;
    // Counted from 0, where 0 is the match host. Complaints count from 1, so sender 1 is named
    // "game 2".
    int senderGame;
    const char* wrong;  // a part of the complaint; nullptr: nothing wrong
};
void PrintTo(const SentSpotCase& c, std::ostream* os) { *os << c.name; }

class SentSpotTest : public testing::TestWithParam<SentSpotCase> {};

TEST_P(SentSpotTest, IsJudged) {
    const SentSpotCase& c = GetParam();
    // A fresh checker for each case, so the count of spots starts at 0.
    sim::SpotCheck check;
    // The result is empty when nothing is wrong and otherwise holds the complaint.
    const auto wrong = check.OnSent(c.content, c.senderGame);
    if (c.wrong == nullptr) {
        EXPECT_FALSE(wrong) << *wrong;
    } else {
        // Must stop the test, because the next line dereferences the result.
        ASSERT_TRUE(wrong);
        EXPECT_NE(wrong->find(c.wrong), std::string::npos) << *wrong;
        EXPECT_EQ(check.Spots(), 0) << "a wrong spot does not count towards the spread";
    }
}

// The corner cases use the exact limits, X -2051 to 2051 and Z 321 to 1709, and the cases beside
// them go one past each limit. "01" and "-0" would parse as numbers but are refused, since a
// number has just one accepted spelling. The last case has a valid spot and fails only for its
// sender.
INSTANTIATE_TEST_SUITE_P(
    Cases, SentSpotTest,
    testing::Values(
        SentSpotCase{"LowestCorner", "bgoalx-2051z321", 0, nullptr},
        SentSpotCase{"HighestCorner", "ogoalx2051z1709", 0, nullptr},
        SentSpotCase{"Centre", "bgoalx0z1015", 0, nullptr},
        SentSpotCase{"SwitchesAreNoSpots", "benable1", 0, nullptr},
        SentSpotCase{"XOneBeyondTheTop", "bgoalx2052z400", 0, "X 2052 lies outside -2051 to 2051"},
        SentSpotCase{"XOneBelowTheBottom", "ogoalx-2052z400", 0, "X -2052 lies outside"},
        SentSpotCase{"ZOneBelow", "bgoalx0z320", 0, "Z 320 lies outside 321 to 1709"},
        SentSpotCase{"ZOneAbove", "ogoalx0z1710", 0, "Z 1710 lies outside"},
        SentSpotCase{"Fraction", "bgoalx1.5z400", 0, "not two whole numbers"},
        SentSpotCase{"LeadingZero", "bgoalx01z400", 0, "not two whole numbers"},
        SentSpotCase{"MinusZero", "bgoalx-0z400", 0, "not two whole numbers"},
        SentSpotCase{"NoZ", "bgoalx12", 0, "not two whole numbers"},
        SentSpotCase{"FromAClient", "bgoalx0z1015", 1, "game 2 sent the goal spot"}),
    [](const testing::TestParamInfo<SentSpotCase>& info) { return std::string(info.param.name); });

TEST(ChiSquareTailTest, MatchesTabulatedCriticalValues) {
    // Critical values of the chi-square law with 9 and 1 degrees of freedom.
    EXPECT_NEAR(sim::ChiSquareTail(16.919, 9), 0.05, 1e-4);
    EXPECT_NEAR(sim::ChiSquareTail(21.666, 9), 0.01, 1e-4);
    // The tolerance is tighter here because 1e-4 would let a result of 0 pass for an expected
    // 1e-4.
    EXPECT_NEAR(sim::ChiSquareTail(33.720, 9), 1e-4, 2e-6);
    EXPECT_NEAR(sim::ChiSquareTail(3.841, 1), 0.05, 1e-4);
    // A statistic of 0 is a perfect fit, and every outcome is at least that large, so the tail is
    // the whole distribution.
    EXPECT_EQ(sim::ChiSquareTail(0.0, 9), 1.0);
}

// Kickoffs as a correct match host sends them, from a seeded engine: a blue spot, then an orange.
sim::SpotCheck UniformSpots(int count, std::uint32_t seed) {
    std::mt19937 engine(seed);
    std::uniform_int_distribution<int> x(sim::kSpotLowestX, sim::kSpotHighestX);
    std::uniform_int_distribution<int> z(sim::kSpotLowestZ, sim::kSpotHighestZ);
    sim::SpotCheck check;
    // Even i is blue and odd i orange, so spots 2k and 2k + 1 belong to kickoff k. An odd `count`
    // leaves the last kickoff with a blue spot only.
    for (int i = 0; i < count; ++i) {
        // Drawn in separate statements to fix the order, X before Z. Inside one long expression
        // the compiler could choose either order, and a seed would not give the same spots
        // everywhere.
        const int spotX = x(engine);
        const int spotZ = z(engine);
        EXPECT_FALSE(check.OnSent((i % 2 == 0 ? "bgoalx" : "ogoalx") + std::to_string(spotX) + "z" +
                                      std::to_string(spotZ),
                                  0));
    }
    return check;
}

std::string TestNames(const sim::UniformityResult& result) {
    std::string names;
    for (const sim::SpreadTest& test : result.tests) names += test.name + " " + std::to_string(test.p) + "; ";
    return names;
}

// One spot below the threshold gives no result at all and the threshold itself gives one, which
// pins the limit from both sides.
TEST(SpotUniformityTest, IsReportedOnlyOverEnoughSpots) {
    EXPECT_FALSE(UniformSpots(sim::kSpotsForUniformity - 1, 1).Uniformity());
    EXPECT_TRUE(UniformSpots(sim::kSpotsForUniformity, 1).Uniformity());
}

TEST(SpotUniformityTest, PairTestsRunOnceTheyHaveEnoughPairs) {
    // 300 spots: 150 kickoffs, so 150 blue-orange pairs but only 75 pairs of kickoffs.
    const auto few = UniformSpots(sim::kSpotsForUniformity, 1).Uniformity();
    ASSERT_TRUE(few);
    EXPECT_EQ(few->tests.size(), 5u) << TestNames(*few);
    // 500 spots: 250 kickoffs, 125 pairs of kickoffs.
    const auto enough = UniformSpots(4 * sim::kPairsForJoint, 1).Uniformity();
    ASSERT_TRUE(enough);
    EXPECT_EQ(enough->tests.size(), static_cast<size_t>(sim::kSpreadTests)) << TestNames(*enough);
}

// 600 spots are 300 kickoffs and 150 pairs of kickoffs, past the 125 needed, so the full set of
// tests runs for each seed. The limit for rejection must be strict enough that none of the 50
// correct hosts is accused.
TEST(SpotUniformityTest, HoldsForUniformSpotsOverManySeeds) {
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        const auto result = UniformSpots(600, seed).Uniformity();
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->held()) << "seed " << seed << ": " << TestNames(*result);
    }
}

// A pair's chi-square against two uniform laws, by hand: 2 bins of 0..1 each, four pairs all in
// one cell, expected one a cell: (4-1)^2/1 + 3 * (0-1)^2/1 = 12.
TEST(SpotUniformityTest, PairStatisticByHand) {
    // The parentheses matter: four copies of the pair (0, 1), not a list of elements.
    const std::vector<std::pair<int, int>> pairs(4, {0, 1});
    EXPECT_DOUBLE_EQ(sim::UniformPairChiSquare(pairs, {0, 1}, {0, 1}, 2), 12.0);
    // One pair in each of the four cells matches the expected count exactly, so every term is 0.
    const std::vector<std::pair<int, int>> spread{{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    EXPECT_DOUBLE_EQ(sim::UniformPairChiSquare(spread, {0, 1}, {0, 1}, 2), 0.0);
}

// Match hosts whose every coordinate is uniform on its own but whose draws hang together: only a
// test of pairs sees them. `spot` gives kickoff k's blue or orange spot from fresh uniform values.
struct TiedSpotsCase {
    const char* name;
    // Receives the earlier spots as well, so a case can tie a draw to the other end or to the
    // kickoff before.
    std::pair<int, int> (*spot)(int kickoff, bool blue, std::pair<int, int> fresh, std::pair<int, int> lastBlue,
                                std::pair<int, int> lastOrange);
    const char* failedTest;
};
void PrintTo(const TiedSpotsCase& c, std::ostream* os) { *os << c.name; }

class TiedSpotsTest : public testing::TestWithParam<TiedSpotsCase> {};

TEST_P(TiedSpotsTest, FailThePairTests) {
    const TiedSpotsCase& c = GetParam();
    std::mt19937 engine(11);
    std::uniform_int_distribution<int> x(sim::kSpotLowestX, sim::kSpotHighestX);
    std::uniform_int_distribution<int> z(sim::kSpotLowestZ, sim::kSpotHighestZ);
    sim::SpotCheck check;
    // Starting values inside the valid range. None of the cases below reads them, as each returns
    // a fresh spot before it looks back.
    std::pair<int, int> lastBlue{0, 1000}, lastOrange{0, 1000};
    // 400 kickoffs give 200 pairs of kickoffs, enough for every pair test to run.
    for (int kickoff = 0; kickoff < 400; ++kickoff)
        for (bool blue : {true, false}) {
            // Braces evaluate from left to right, so X is drawn before Z. The draw happens even
            // when the case ignores it.
            const std::pair<int, int> fresh{x(engine), z(engine)};
            // Blue comes first, so for orange `lastBlue` is already this kickoff's spot, while
            // `lastOrange` is still the one before.
            const auto [spotX, spotZ] = c.spot(kickoff, blue, fresh, lastBlue, lastOrange);
            (blue ? lastBlue : lastOrange) = {spotX, spotZ};
            ASSERT_FALSE(check.OnSent((blue ? "bgoalx" : "ogoalx") + std::to_string(spotX) + "z" + std::to_string(spotZ), 0));
        }
    const auto result = check.Uniformity();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->held()) << TestNames(*result);
    for (const sim::SpreadTest& test : result->tests) {
        // Confirms that the fault is invisible to the single-coordinate tests, so the rejection
        // above must come from pairs.
        if (test.name == "X" || test.name == "Z") {
            EXPECT_GE(test.p, sim::kUniformitySignificance) << "each coordinate alone stays uniform: " << test.name;
        }
        // The name has to equal the checker's own name for the test, letter for letter.
        if (test.name == c.failedTest) {
            EXPECT_LT(test.p, 1e-9) << test.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TiedSpotsTest,
    testing::Values(
        TiedSpotsCase{"BothEndsAtOneSpot",
                      [](int, bool blue, std::pair<int, int> fresh, std::pair<int, int> lastBlue, std::pair<int, int>) {
                          return blue ? fresh : lastBlue;
                      },
                      "blue X with orange X"},
        TiedSpotsCase{"OrangeMirrorsBlue",
                      [](int, bool blue, std::pair<int, int> fresh, std::pair<int, int> lastBlue, std::pair<int, int>) {
                          // The X range is symmetric about 0, so the mirrored value stays valid. Z
                          // is fresh, which leaves only X tied.
                          return blue ? fresh : std::pair<int, int>{-lastBlue.first, fresh.second};
                      },
                      "blue X with orange X"},
        TiedSpotsCase{"HeightFollowsX",
                      [](int, bool, std::pair<int, int> fresh, std::pair<int, int>, std::pair<int, int>) {
                          const int x = fresh.first;
                          // Maps the X range onto the Z range in whole numbers: X 0 gives 321 +
                          // 2051 * 1388 / 4102 = 1015, and X 2051 gives 1709. Multiplying first is
                          // needed, because dividing first would give 0 for every X below the top.
                          // The largest product, 4102 * 1388, fits an int.
                          return std::pair<int, int>{x, sim::kSpotLowestZ + (x - sim::kSpotLowestX) *
                                                                              (sim::kSpotHighestZ - sim::kSpotLowestZ) /
                                                                              (sim::kSpotHighestX - sim::kSpotLowestX)};
                      },
                      "X with Z"},
        TiedSpotsCase{"EveryOtherKickoffRepeatsItsSpots",
                      [](int kickoff, bool blue, std::pair<int, int> fresh, std::pair<int, int> lastBlue,
                         std::pair<int, int> lastOrange) {
                          // Kickoff 1 repeats kickoff 0, kickoff 3 repeats 2, and so on, so the
                          // two kickoffs of such a pair have the same spots while blue and orange
                          // stay independent.
                          if (kickoff % 2 == 0) return fresh;
                          return blue ? lastBlue : lastOrange;
                      },
                      "blue X with the next kickoff's"}),
    [](const testing::TestParamInfo<TiedSpotsCase>& info) { return std::string(info.param.name); });

struct SkewedSpotsCase {
    const char* name;
    // The limits to draw from, both ends included. They must lie within the valid range, as a
    // refused spot does not count.
    int lowestX, highestX, lowestZ, highestZ;
};
void PrintTo(const SkewedSpotsCase& c, std::ostream* os) { *os << c.name; }

class SkewedSpotsTest : public testing::TestWithParam<SkewedSpotsCase> {};

// Faults a player would notice over a long match: goals that never reach one side or stay low.
TEST_P(SkewedSpotsTest, FailTheUniformityTest) {
    const SkewedSpotsCase& c = GetParam();
    std::mt19937 engine(7);
    std::uniform_int_distribution<int> x(c.lowestX, c.highestX);
    std::uniform_int_distribution<int> z(c.lowestZ, c.highestZ);
    sim::SpotCheck check;
    // 400 spots are above the 300 needed for a result, though all of them are orange.
    for (int i = 0; i < 400; ++i)
        check.OnSent("ogoalx" + std::to_string(x(engine)) + "z" + std::to_string(z(engine)), 0);
    const auto result = check.Uniformity();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->held()) << TestNames(*result);
}

// Each case narrows one coordinate and leaves the other its full range, so the rejection must come
// from the narrowed one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkewedSpotsTest,
    testing::Values(SkewedSpotsCase{"OnlyPositiveX", 0, 2051, 321, 1709},
                    SkewedSpotsCase{"MiddleThirdOfX", -700, 700, 321, 1709},
                    SkewedSpotsCase{"LowerHalfOfZ", -2051, 2051, 321, 1000}),
    [](const testing::TestParamInfo<SkewedSpotsCase>& info) { return std::string(info.param.name); });

}  // namespace
