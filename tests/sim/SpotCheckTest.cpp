// Goal spots on the wire: form, range, who sends them, and the uniformity test over long runs.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "checks/SpotCheck.h"

namespace {

struct SentSpotCase {
    const char* name;
    const char* content;
    int senderGame;
    const char* wrong;  // a part of the complaint; nullptr: nothing wrong
};
void PrintTo(const SentSpotCase& c, std::ostream* os) { *os << c.name; }

class SentSpotTest : public testing::TestWithParam<SentSpotCase> {};

TEST_P(SentSpotTest, IsJudged) {
    const SentSpotCase& c = GetParam();
    sim::SpotCheck check;
    const auto wrong = check.OnSent(c.content, c.senderGame);
    if (c.wrong == nullptr) {
        EXPECT_FALSE(wrong) << *wrong;
    } else {
        ASSERT_TRUE(wrong);
        EXPECT_NE(wrong->find(c.wrong), std::string::npos) << *wrong;
        EXPECT_EQ(check.Spots(), 0) << "a wrong spot does not count towards the spread";
    }
}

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
    EXPECT_NEAR(sim::ChiSquareTail(33.720, 9), 1e-4, 2e-6);
    EXPECT_NEAR(sim::ChiSquareTail(3.841, 1), 0.05, 1e-4);
    EXPECT_EQ(sim::ChiSquareTail(0.0, 9), 1.0);
}

// Spots as a correct match host draws them, from a seeded engine.
sim::SpotCheck UniformSpots(int count, std::uint32_t seed) {
    std::mt19937 engine(seed);
    std::uniform_int_distribution<int> x(sim::kSpotLowestX, sim::kSpotHighestX);
    std::uniform_int_distribution<int> z(sim::kSpotLowestZ, sim::kSpotHighestZ);
    sim::SpotCheck check;
    for (int i = 0; i < count; ++i) {
        const int spotX = x(engine);
        const int spotZ = z(engine);
        EXPECT_FALSE(check.OnSent("bgoalx" + std::to_string(spotX) + "z" + std::to_string(spotZ), 0));
    }
    return check;
}

TEST(SpotUniformityTest, IsReportedOnlyOverEnoughSpots) {
    EXPECT_FALSE(UniformSpots(sim::kSpotsForUniformity - 1, 1).Uniformity());
    EXPECT_TRUE(UniformSpots(sim::kSpotsForUniformity, 1).Uniformity());
}

TEST(SpotUniformityTest, HoldsForUniformSpotsOverManySeeds) {
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        const auto result = UniformSpots(400, seed).Uniformity();
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->held()) << "seed " << seed << ": " << result->pX << ", " << result->pZ;
    }
}

struct SkewedSpotsCase {
    const char* name;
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
    for (int i = 0; i < 400; ++i)
        check.OnSent("ogoalx" + std::to_string(x(engine)) + "z" + std::to_string(z(engine)), 0);
    const auto result = check.Uniformity();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->held()) << result->pX << ", " << result->pZ;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkewedSpotsTest,
    testing::Values(SkewedSpotsCase{"OnlyPositiveX", 0, 2051, 321, 1709},
                    SkewedSpotsCase{"MiddleThirdOfX", -700, 700, 321, 1709},
                    SkewedSpotsCase{"LowerHalfOfZ", -2051, 2051, 321, 1000}),
    [](const testing::TestParamInfo<SkewedSpotsCase>& info) { return std::string(info.param.name); });

}  // namespace
