// Goal spots on the wire: form, range, who sends them, and the uniformity test over long runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "checks/SpotCheck.h"

namespace {

struct SentSpotCase {
    const char* name;
    const char* content;
    // Counted from 0, while complaints count from 1: game 1 here is reported as "game 2". Game 0
    // is the match host, the one that may send spots.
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
        // The message is only built when the check fails, that is when `wrong` holds a text, so
        // the dereference does not meet an empty optional.
        EXPECT_FALSE(wrong) << *wrong;
    } else {
        ASSERT_TRUE(wrong);
        EXPECT_NE(wrong->find(c.wrong), std::string::npos) << *wrong;
        EXPECT_EQ(check.Spots(), 0) << "a wrong spot does not count towards the spread";
    }
}

// X runs from -2051 to 2051 and Z from 321 to 1709, ends included: the corners pass and one step
// beyond fails. A leading zero or a minus zero is refused though its value is in range, so each
// number has one way to be written. A content that is no spot, such as benable1, passes without
// complaint.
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

// `ChiSquareTail(x, n)` is the chance that a chi-square value with n degrees of freedom is x or
// more, so 0 gives exactly 1.
TEST(ChiSquareTailTest, MatchesTabulatedCriticalValues) {
    // Critical values of the chi-square law with 9 and 1 degrees of freedom.
    EXPECT_NEAR(sim::ChiSquareTail(16.919, 9), 0.05, 1e-4);
    EXPECT_NEAR(sim::ChiSquareTail(21.666, 9), 0.01, 1e-4);
    // A tolerance of 1e-4 would be as large as the value itself and let a result of 0 pass, hence
    // the tighter one.
    EXPECT_NEAR(sim::ChiSquareTail(33.720, 9), 1e-4, 2e-6);
    EXPECT_NEAR(sim::ChiSquareTail(3.841, 1), 0.05, 1e-4);
    EXPECT_EQ(sim::ChiSquareTail(0.0, 9), 1.0);
}

// Kickoffs as a correct match host sends them, from a seeded engine: a blue spot, then an orange.
sim::SpotCheck UniformSpots(int count, std::uint32_t seed) {
    // The engine's numbers are fixed by the C++ standard but the distribution's are not, so a seed
    // gives the same spots only with the same standard library.
    std::mt19937 engine(seed);
    std::uniform_int_distribution<int> x(sim::kSpotLowestX, sim::kSpotHighestX);
    std::uniform_int_distribution<int> z(sim::kSpotLowestZ, sim::kSpotHighestZ);
    sim::SpotCheck check;
    for (int i = 0; i < count; ++i) {
        // Drawn into variables one after the other: inside the one long sum, the compiler could
        // choose which engine call comes first.
        const int spotX = x(engine);
        const int spotZ = z(engine);
        // An even i is blue, so spots 0 and 1 are the first kickoff. This is `EXPECT` and not
        // `ASSERT`, which cannot be used in a function that returns a value.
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

TEST(SpotUniformityTest, IsReportedOnlyOverEnoughSpots) {
    EXPECT_FALSE(UniformSpots(sim::kSpotsForUniformity - 1, 1).Uniformity());
    EXPECT_TRUE(UniformSpots(sim::kSpotsForUniformity, 1).Uniformity());
}

TEST(SpotUniformityTest, PairTestsRunOnceTheyHaveEnoughPairs) {
    // 300 spots: 150 kickoffs, so 150 blue-orange pairs but only 75 pairs of kickoffs.
    const auto few = UniformSpots(sim::kSpotsForUniformity, 1).Uniformity();
    ASSERT_TRUE(few);
    // The five are X, Z, X with Z, and blue with orange in X and in Z. The two tests against the
    // next kickoff have 75 pairs, too few, and are left out rather than reported as held.
    EXPECT_EQ(few->tests.size(), 5u) << TestNames(*few);
    // 500 spots: 250 kickoffs, 125 pairs of kickoffs.
    const auto enough = UniformSpots(4 * sim::kPairsForJoint, 1).Uniformity();
    ASSERT_TRUE(enough);
    // A pair of kickoffs takes four spots, so 4 * `kPairsForJoint` spots give the next-kickoff
    // tests exactly the number of pairs they need.
    EXPECT_EQ(enough->tests.size(), static_cast<size_t>(sim::kSpreadTests)) << TestNames(*enough);
}

TEST(SpotUniformityTest, HoldsForUniformSpotsOverManySeeds) {
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        // 600 spots are 300 kickoffs and 150 pairs of kickoffs, over the 125 needed, so the pair
        // tests run for each seed too. The seeds are fixed, so the outcome does not change from
        // run to run.
        const auto result = UniformSpots(600, seed).Uniformity();
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->held()) << "seed " << seed << ": " << TestNames(*result);
    }
}

// A pair's chi-square against two uniform laws, by hand: 2 bins of 0..1 each, four pairs all in
// one cell, expected one a cell: (4-1)^2/1 + 3 * (0-1)^2/1 = 12.
TEST(SpotUniformityTest, PairStatisticByHand) {
    const std::vector<std::pair<int, int>> pairs(4, {0, 1});
    EXPECT_DOUBLE_EQ(sim::UniformPairChiSquare(pairs, {0, 1}, {0, 1}, 2), 12.0);
    const std::vector<std::pair<int, int>> spread{{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    // One pair in each of the four cells is just what is expected, so each term is (1-1)^2/1 = 0.
    EXPECT_DOUBLE_EQ(sim::UniformPairChiSquare(spread, {0, 1}, {0, 1}, 2), 0.0);
}

// Match hosts whose every coordinate is uniform on its own but whose draws hang together: only a
// test of pairs sees them. `spot` gives kickoff k's blue or orange spot from fresh uniform values.
struct TiedSpotsCase {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything; the earlier spots
    // they need come in as arguments.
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
    // Start values within the range. The cases below look back only after a draw has replaced
    // them.
    std::pair<int, int> lastBlue{0, 1000}, lastOrange{0, 1000};
    for (int kickoff = 0; kickoff < 400; ++kickoff)
        for (bool blue : {true, false}) {
            // Drawn for each spot, used or not, so the engine moves on equally in every case.
            // Braces fix the order: X first, then Z.
            const std::pair<int, int> fresh{x(engine), z(engine)};
            const auto [spotX, spotZ] = c.spot(kickoff, blue, fresh, lastBlue, lastOrange);
            (blue ? lastBlue : lastOrange) = {spotX, spotZ};
            ASSERT_FALSE(check.OnSent((blue ? "bgoalx" : "ogoalx") + std::to_string(spotX) + "z" + std::to_string(spotZ), 0));
        }
    const auto result = check.Uniformity();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->held()) << TestNames(*result);
    for (const sim::SpreadTest& test : result->tests) {
        if (test.name == "X" || test.name == "Z") {
            // This is what makes the case worth having: the tests of one coordinate do not see the
            // tie, so a pair test has to.
            EXPECT_GE(test.p, sim::kUniformitySignificance) << "each coordinate alone stays uniform: " << test.name;
        }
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
                          // The X range is symmetric about 0, so the mirrored value is within it
                          // and just as uniform.
                          return blue ? fresh : std::pair<int, int>{-lastBlue.first, fresh.second};
                      },
                      "blue X with orange X"},
        TiedSpotsCase{"HeightFollowsX",
                      [](int, bool, std::pair<int, int> fresh, std::pair<int, int>, std::pair<int, int>) {
                          const int x = fresh.first;
                          // Maps the X range onto the Z range: 0 gives 321 + 2051 * 1388 / 4102 =
                          // 321 + 694 = 1015. The multiplication comes first, as whole-number
                          // division of 1388 by 4102 would give 0.
                          return std::pair<int, int>{x, sim::kSpotLowestZ + (x - sim::kSpotLowestX) *
                                                                              (sim::kSpotHighestZ - sim::kSpotLowestZ) /
                                                                              (sim::kSpotHighestX - sim::kSpotLowestX)};
                      },
                      "X with Z"},
        TiedSpotsCase{"EveryOtherKickoffRepeatsItsSpots",
                      [](int kickoff, bool blue, std::pair<int, int> fresh, std::pair<int, int> lastBlue,
                         std::pair<int, int> lastOrange) {
                          // Kickoffs 1, 3, 5 and so on repeat the one before, so blue spots paired
                          // as 0 with 1 and 2 with 3 are equal in each pair.
                          if (kickoff % 2 == 0) return fresh;
                          return blue ? lastBlue : lastOrange;
                      },
                      "blue X with the next kickoff's"}),
    [](const testing::TestParamInfo<TiedSpotsCase>& info) { return std::string(info.param.name); });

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
    // Only orange spots are sent, so there are no pairs with a blue one, and the verdict rests on
    // X, Z and X with Z.
    for (int i = 0; i < 400; ++i)
        check.OnSent("ogoalx" + std::to_string(x(engine)) + "z" + std::to_string(z(engine)), 0);
    const auto result = check.Uniformity();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->held()) << TestNames(*result);
}

// Each case leaves part of one range without a single spot: X below 0, X beyond 700 either way, or
// Z above 1000. The other coordinate keeps its full range.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkewedSpotsTest,
    testing::Values(SkewedSpotsCase{"OnlyPositiveX", 0, 2051, 321, 1709},
                    SkewedSpotsCase{"MiddleThirdOfX", -700, 700, 321, 1709},
                    SkewedSpotsCase{"LowerHalfOfZ", -2051, 2051, 321, 1000}),
    [](const testing::TestParamInfo<SkewedSpotsCase>& info) { return std::string(info.param.name); });

// The spread kept as counts against the same tests run over every spot kept in a list, the way a
// run once held them: sequences whose pairs form in every way (kickoffs short of a spot, runs cut
// short, values on the bins' edges) give the same tests, tails and verdict, to the last bit.
using Runs = std::vector<std::vector<sim::SentSpot>>;
using Pairs = std::vector<std::pair<int, int>>;

// The plain reference: it keeps every value and pair in lists, then computes the tests from them.
// Tests are added in the order `SpotSpread` gives them, since the comparison goes by position;
// changing the order here alone would break it.
std::optional<sim::UniformityResult> ListedSpread(const Runs& runs, double significance) {
    std::vector<int> xs, zs;
    Pairs xWithZ, blueWithOrangeX, blueWithOrangeZ, blueWithNextX, blueWithNextZ;
    for (const std::vector<sim::SentSpot>& run : runs) {
        // Both pointers start anew with each run, so no pair spans two runs. A blue spot still
        // waiting when a run ends is dropped.
        const sim::SentSpot* previous = nullptr;
        const sim::SentSpot* unpairedBlue = nullptr;
        for (const sim::SentSpot& spot : run) {
            xs.push_back(spot.x);
            zs.push_back(spot.z);
            xWithZ.emplace_back(spot.x, spot.z);
            // Only a blue spot directly before the orange one counts. In blue, orange, orange the
            // second orange pairs with nothing.
            if (!spot.blue && previous != nullptr && previous->blue) {
                blueWithOrangeX.emplace_back(previous->x, spot.x);
                blueWithOrangeZ.emplace_back(previous->z, spot.z);
            }
            // Blue spots pair two by two and each is used once: b1, b2, b3, b4 give (b1, b2) and
            // (b3, b4), not (b2, b3). Overlapping pairs would not be independent of each other,
            // which the chi-square law needs.
            if (spot.blue && unpairedBlue == nullptr) {
                unpairedBlue = &spot;
            } else if (spot.blue) {
                blueWithNextX.emplace_back(unpairedBlue->x, spot.x);
                blueWithNextZ.emplace_back(unpairedBlue->z, spot.z);
                unpairedBlue = nullptr;
            }
            previous = &spot;
        }
    }
    if (static_cast<int>(xs.size()) < sim::kSpotsForUniformity) return std::nullopt;
    sim::UniformityResult result;
    result.spots = static_cast<int>(xs.size());
    result.significance = significance;
    // The expected counts come from a known law and not from the data, so only the fixed total
    // takes away a degree of freedom: bins - 1.
    result.tests.push_back({"X", sim::ChiSquareTail(sim::UniformChiSquare(xs, sim::kSpotLowestX, sim::kSpotHighestX,
                                                                          sim::kUniformityBins),
                                                    sim::kUniformityBins - 1)});
    result.tests.push_back({"Z", sim::ChiSquareTail(sim::UniformChiSquare(zs, sim::kSpotLowestZ, sim::kSpotHighestZ,
                                                                          sim::kUniformityBins),
                                                    sim::kUniformityBins - 1)});
    // Too few pairs leave the test out instead of failing it. The cells form a square of
    // `kPairBins` by `kPairBins`, so the degrees of freedom are its cells less one.
    const auto pairTest = [&result](const char* name, const Pairs& pairs, sim::SpotRange first, sim::SpotRange second) {
        if (static_cast<int>(pairs.size()) < sim::kPairsForJoint) return;
        result.tests.push_back({name, sim::ChiSquareTail(sim::UniformPairChiSquare(pairs, first, second, sim::kPairBins),
                                                         sim::kPairBins * sim::kPairBins - 1)});
    };
    pairTest("X with Z", xWithZ, sim::kSpotRangeX, sim::kSpotRangeZ);
    pairTest("blue X with orange X", blueWithOrangeX, sim::kSpotRangeX, sim::kSpotRangeX);
    pairTest("blue Z with orange Z", blueWithOrangeZ, sim::kSpotRangeZ, sim::kSpotRangeZ);
    pairTest("blue X with the next kickoff's", blueWithNextX, sim::kSpotRangeX, sim::kSpotRangeX);
    pairTest("blue Z with the next kickoff's", blueWithNextZ, sim::kSpotRangeZ, sim::kSpotRangeZ);
    return result;
}

struct CountedSpreadCase {
    const char* name;
    Runs (*spots)(std::mt19937& engine);
    std::optional<bool> held;  // the verdict both give; nothing: too few spots to judge
};
void PrintTo(const CountedSpreadCase& c, std::ostream* os) { *os << c.name; }

sim::SentSpot Uniform(std::mt19937& engine, bool blue) {
    std::uniform_int_distribution<int> x(sim::kSpotLowestX, sim::kSpotHighestX);
    std::uniform_int_distribution<int> z(sim::kSpotLowestZ, sim::kSpotHighestZ);
    const int spotX = x(engine);
    return {blue, spotX, z(engine)};
}

// `kickoffs` kickoffs of one run, a blue spot then an orange one each, from `spot`.
template <typename Spot>
Runs OneRun(int kickoffs, Spot spot) {
    Runs runs(1);
    // `spot` is also given what was sent before it, so a case can copy or mirror earlier spots.
    // Its result is complete before it is added to the list.
    for (int kickoff = 0; kickoff < kickoffs; ++kickoff)
        for (bool blue : {true, false}) runs[0].push_back(spot(kickoff, blue, runs[0]));
    return runs;
}

class CountedSpreadTest : public testing::TestWithParam<CountedSpreadCase> {};

// Feeds the same runs to the counts and to the lists and compares what they report, then, for a
// single run, does the same through the wire form.
TEST_P(CountedSpreadTest, JudgesAsTheListedSpots) {
    const CountedSpreadCase& c = GetParam();
    std::mt19937 engine(23);
    const Runs runs = c.spots(engine);
    sim::SpotSpread counted;
    for (const std::vector<sim::SentSpot>& run : runs) counted.AddRun(run);
    const std::optional<sim::UniformityResult> listed = ListedSpread(runs, sim::kUniformitySignificance);
    const std::optional<sim::UniformityResult> result = counted.Judge(sim::kUniformitySignificance);
    EXPECT_EQ(counted.Runs(), static_cast<int>(runs.size()));
    ASSERT_EQ(result.has_value(), listed.has_value());
    ASSERT_EQ(result.has_value(), c.held.has_value());
    if (!result) return;
    EXPECT_EQ(result->spots, listed->spots);
    ASSERT_EQ(result->tests.size(), listed->tests.size()) << TestNames(*result) << "\n" << TestNames(*listed);
    for (size_t i = 0; i < result->tests.size(); ++i) {
        EXPECT_EQ(result->tests[i].name, listed->tests[i].name);
        // `EXPECT_EQ` on doubles asks for equality to the last bit, so a value or pair put in
        // another bin can show here even where the verdict stays the same.
        EXPECT_EQ(result->tests[i].p, listed->tests[i].p) << result->tests[i].name;
    }
    EXPECT_EQ(result->held(), *c.held) << TestNames(*result);
    EXPECT_EQ(listed->held(), *c.held) << TestNames(*listed);
    if (!result->held()) {
        EXPECT_EQ(sim::FailedSpreadTests(*result), sim::FailedSpreadTests(*listed));
    }

    // One run sent on the wire and taken by the check a spot at a time.
    if (runs.size() != 1) return;
    // Spots arrive here one message at a time with no mark where a run ends, so only cases with a
    // single run can be compared.
    sim::SpotCheck check;
    for (const sim::SentSpot& spot : runs[0])
        ASSERT_FALSE(check.OnSent((spot.blue ? "bgoalx" : "ogoalx") + std::to_string(spot.x) + "z" +
                                      std::to_string(spot.z),
                                  0));
    const std::optional<sim::UniformityResult> checked = check.Uniformity();
    ASSERT_TRUE(checked);
    EXPECT_EQ(check.Spots(), listed->spots);
    ASSERT_EQ(checked->tests.size(), listed->tests.size());
    for (size_t i = 0; i < checked->tests.size(); ++i) EXPECT_EQ(checked->tests[i].p, listed->tests[i].p);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CountedSpreadTest,
    testing::Values(
        CountedSpreadCase{"UniformKickoffs",
                          [](std::mt19937& engine) {
                              return OneRun(400, [&](int, bool blue, const auto&) { return Uniform(engine, blue); });
                          },
                          true},
        CountedSpreadCase{"JustTooFew",
                          [](std::mt19937& engine) {
                              Runs runs = OneRun(150, [&](int, bool blue, const auto&) { return Uniform(engine, blue); });
                              // 150 kickoffs are 300 spots; one less is 299, just under the limit.
                              runs[0].pop_back();
                              return runs;
                          },
                          std::nullopt},
        CountedSpreadCase{"OnlyPositiveX",
                          [](std::mt19937& engine) {
                              return OneRun(300, [&](int, bool blue, const auto&) {
                                  sim::SentSpot spot = Uniform(engine, blue);
                                  spot.x = spot.x < 0 ? -spot.x : spot.x;
                                  return spot;
                              });
                          },
                          false},
        CountedSpreadCase{"OrangeMirrorsBlue",
                          [](std::mt19937& engine) {
                              return OneRun(400, [&](int, bool blue, const std::vector<sim::SentSpot>& sent) {
                                  sim::SentSpot spot = Uniform(engine, blue);
                                  // Blue goes first, so the last spot sent is this kickoff's blue
                                  // one.
                                  if (!blue) spot.x = -sent.back().x;
                                  return spot;
                              });
                          },
                          false},
        CountedSpreadCase{"EveryOtherKickoffRepeats",
                          [](std::mt19937& engine) {
                              return OneRun(400, [&](int kickoff, bool blue, const std::vector<sim::SentSpot>& sent) {
                                  // Two places back is the same end's spot of the kickoff before.
                                  // For kickoff 1, blue sees two spots and takes index 0, orange
                                  // sees three and takes index 1.
                                  return kickoff % 2 == 1 ? sent[sent.size() - 2] : Uniform(engine, blue);
                              });
                          },
                          false},
        // On the bins' edges, each bin as likely: the range's ends and each bin's first and last whole
        // number.
        CountedSpreadCase{"BinEdges",
                          [](std::mt19937& engine) {
                              std::uniform_int_distribution<int> bin(0, sim::kUniformityBins - 1);
                              std::uniform_int_distribution<int> side(0, 1);
                              const auto edge = [&](sim::SpotRange range) {
                                  const long long size = range.highest - range.lowest + 1;
                                  const int b = bin(engine) + side(engine);
                                  // Rounds b * size / bins up to the first offset in bin b; one
                                  // less is the last offset of the bin before. If there were 10
                                  // bins, Z with its 1389 values would give 138.9 for b = 1, so
                                  // 139, and the edge would be Z 460 or Z 459.
                                  const long long first = (b * size + sim::kUniformityBins - 1) / sim::kUniformityBins;
                                  return static_cast<int>(range.lowest + (side(engine) == 0 ? first : first - 1));
                              };
                              return OneRun(400, [&](int, bool blue, const auto&) {
                                  // Border 0 can give offset -1 and the last border an offset one
                                  // past the end; clamping moves them to the range's ends. That
                                  // also evens the odds: the inner borders come up twice as often
                                  // as the outer two, and the clamped values give the end bins
                                  // their missing share.
                                  const int x = std::clamp(edge(sim::kSpotRangeX), sim::kSpotLowestX, sim::kSpotHighestX);
                                  return sim::SentSpot{blue, x,
                                                       std::clamp(edge(sim::kSpotRangeZ), sim::kSpotLowestZ, sim::kSpotHighestZ)};
                              });
                          },
                          true},
        // Kickoffs that lost their orange spot, or their blue one: blue spots pair with the next
        // blue whatever came between, and only a blue spot right before an orange one pairs with it.
        CountedSpreadCase{"KickoffsShortOfASpot",
                          [](std::mt19937& engine) {
                              Runs runs = OneRun(450, [&](int, bool blue, const auto&) { return Uniform(engine, blue); });
                              // Indexes 3 and 4 are the first to go: the orange spot of kickoff 1
                              // and the blue one of kickoff 2, counted from 0. Kickoff 1's blue is
                              // then followed directly by kickoff 2's orange, and the two pair. Of
                              // 900 spots 700 are kept.
                              std::vector<sim::SentSpot> kept;
                              for (size_t i = 0; i < runs[0].size(); ++i)
                                  if (i % 7 != 3 && i % 11 != 4) kept.push_back(runs[0][i]);
                              runs[0] = kept;
                              return runs;
                          },
                          true},
        CountedSpreadCase{"OnlyBlueSpots",
                          [](std::mt19937& engine) {
                              Runs runs(1);
                              // With no orange spots the two blue-orange tests have no pairs and
                              // drop out; the 400 blue spots still make 200 pairs with the next.
                              for (int i = 0; i < 400; ++i) runs[0].push_back(Uniform(engine, true));
                              return runs;
                          },
                          true},
        // Runs of a search, each a few kickoffs: no pair spans two runs, and a run may end on a
        // blue spot waiting for its next kickoff's.
        CountedSpreadCase{"ManyShortRuns",
                          [](std::mt19937& engine) {
                              Runs runs;
                              // A run of 5 spots has three blue ones: two pair up and the third is
                              // left over at the run's end.
                              std::uniform_int_distribution<int> length(1, 9);
                              for (int run = 0; run < 150; ++run) {
                                  runs.emplace_back();
                                  const int spots = length(engine);
                                  for (int i = 0; i < spots; ++i) runs.back().push_back(Uniform(engine, i % 2 == 0));
                              }
                              return runs;
                          },
                          true},
        // Short runs that each repeat their first kickoff: caught only within the runs.
        CountedSpreadCase{"ShortRunsRepeatingTheirFirstKickoff",
                          [](std::mt19937& engine) {
                              Runs runs;
                              for (int run = 0; run < 200; ++run) {
                                  // Each run gives one pair of blue spots, equal in X and in Z.
                                  // 200 runs give 200 such pairs, enough for the tests against the
                                  // next kickoff to run and fail.
                                  const sim::SentSpot blue = Uniform(engine, true);
                                  const sim::SentSpot orange = Uniform(engine, false);
                                  runs.push_back({blue, orange, blue, orange});
                              }
                              return runs;
                          },
                          false}),
    [](const testing::TestParamInfo<CountedSpreadCase>& info) { return std::string(info.param.name); });

}  // namespace
