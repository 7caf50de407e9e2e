// A run's violations summed up by kind: the kickoffs and games of a kind in runs of numbers, the
// games a violation is about read from its words (or its failing probes), and the one line a kind
// gets in a report.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "report/ViolationGroups.h"

namespace {

using sim::Violation;

// One row of the table for NumberRanges. The name also ends the generated test's name, so it must
// be unique in the table and hold only letters, digits or underscores.
struct RangesCase {
    const char* name;
    std::set<int> numbers;
    const char* text;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RangesCase; a failing case then prints its name instead of its raw bytes.
void PrintTo(const RangesCase& c, std::ostream* os) { *os << c.name; }

class NumberRangesTest : public testing::TestWithParam<RangesCase> {};

TEST_P(NumberRangesTest, ReadsAsRuns) { EXPECT_EQ(sim::NumberRanges(GetParam().numbers), GetParam().text); }

// Two neighbours already make a run, so {3, 4} reads "3-4", while 9, with neither 8 nor 10 in the
// set, stands alone between "1-6" and "11-12". An empty set gives empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberRangesTest,
    testing::Values(RangesCase{"None", {}, ""}, RangesCase{"One", {7}, "7"}, RangesCase{"TwoInARow", {3, 4}, "3-4"},
                    RangesCase{"RunsAndSingles", {1, 2, 3, 4, 5, 6, 9, 11, 12}, "1-6, 9, 11-12"},
                    RangesCase{"SinglesOnly", {1, 3, 5}, "1, 3, 5"}),
    [](const testing::TestParamInfo<RangesCase>& info) { return std::string(info.param.name); });

struct GamesCase {
    const char* name;
    const char* what;
    std::set<int> games;
};
void PrintTo(const GamesCase& c, std::ostream* os) { *os << c.name; }

class GamesNamedTest : public testing::TestWithParam<GamesCase> {};

// Only the words are filled in, so the games expected here have to come from the text.
TEST_P(GamesNamedTest, AreTheFirstItsWordsName) {
    Violation violation;
    violation.what = GetParam().what;
    EXPECT_EQ(sim::GamesNamed(violation), GetParam().games);
}

// The match host counts as game 1, and the 4 of "kickoff 4" is not taken for a game. With two
// games named, the earlier one wins, and "endgame 4" names none because "game" must be a word of
// its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, GamesNamedTest,
    testing::Values(GamesCase{"AtTheStart", "game 12: a ball just past the +Y plane", {12}},
                    GamesCase{"AfterAClick", "after a click in game 3, flit_post_blue holds 0", {3}},
                    GamesCase{"TheFirstOfTwo", "game 2 holds off where the match host's game 1 holds (5, 400)", {2}},
                    GamesCase{"TheMatchHost", "at kickoff 4's countdown the match host sent nothing", {1}},
                    GamesCase{"AWordEndingInGame", "the endgame 4 of a run", {}},
                    GamesCase{"NoneNamed", "the spots' spread is not uniform", {}}),
    [](const testing::TestParamInfo<GamesCase>& info) { return std::string(info.param.name); });

// The words name game 2 alone, so the expected {2, 3} can only come from the probes.
TEST(GamesNamedTest, OfAProbeViolationAreThoseOfItsFailingProbes) {
    Violation violation;
    violation.kind = Violation::Kind::Probe;
    violation.what = "game 2: a ball just past the -Y plane on its top edge";
    violation.probes.resize(2);
    violation.probes[0].game = 2;
    violation.probes[1].game = 3;
    EXPECT_EQ(sim::GamesNamed(violation), (std::set<int>{2, 3}));
}

Violation At(int kickoff, int shot, Violation::Kind kind, const std::string& what) {
    Violation violation;
    violation.kickoff = kickoff;
    violation.shot = shot;
    violation.kind = kind;
    violation.what = what;
    return violation;
}

// Kinds in the order they first broke, each in one line with its count, its kickoffs and games,
// and its first violation in full.
TEST(ViolationGroupsTest, OneLineAKindWithItsFirstViolationInFull) {
    sim::ViolationGroups groups;
    EXPECT_TRUE(groups.Add(At(2, 0, Violation::Kind::Outline, "game 1 draws the top side 1.00 px off")));
    EXPECT_TRUE(groups.Add(At(2, 3, Violation::Kind::BallRule, "game 1 let the ball through")));
    // Four kickoffs of three games add 12 to the outline violation above, which makes the 13
    // expected below. Add returns true only for the first of a kind.
    for (int kickoff : {3, 4, 5, 9})
        for (int game : {1, 2, 3})
            EXPECT_FALSE(groups.Add(At(kickoff, 0, Violation::Kind::Outline,
                                       "game " + std::to_string(game) + " draws the top side 1.00 px off")));
    // An assertion that ends the test here, since the lines below index both groups.
    ASSERT_EQ(groups.groups().size(), 2u);
    EXPECT_EQ(sim::GroupLine(groups.groups()[0]),
              "13 by what games draw (kickoffs 2-5, 9; games 1-3), the first at kickoff 2: game 1 draws the top "
              "side 1.00 px off");
    // A kind with a single violation gets no ranges, and its shot is named because it is not 0.
    EXPECT_EQ(sim::GroupLine(groups.groups()[1]), "1 by the ball rule at kickoff 2, shot 3: game 1 let the ball through");
}

}  // namespace
