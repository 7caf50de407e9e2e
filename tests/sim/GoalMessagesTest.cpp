// The simulator's own reading of the goal-sync messages: the ground truth its verdicts rest on.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "model/GoalMessages.h"

namespace {

using Kind = sim::GoalChange::Kind;

// An empty change means the content must be refused; otherwise it holds the exact change to be
// read.
struct ReadCase {
    const char* name;
    const char* content;
    std::optional<sim::GoalChange> change;
};

// The fields a kind does not use are set to zero or false here and in Spot, because the test
// compares all five fields whichever kind was read.
sim::GoalChange Switch(int end, bool on) { return {Kind::Switch, end, on, 0, 0}; }
sim::GoalChange Spot(int end, int x, int z) { return {Kind::Spot, end, false, x, z}; }

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadGoalMessageTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadGoalMessageTest, ReadsAsAReceivingGameMust) {
    const ReadCase& c = GetParam();
    const std::optional<sim::GoalChange> change = sim::ReadGoalMessage(c.content);
    // Must stop the test on a mismatch, since the lines below dereference both optionals. When
    // both are empty the refusal was expected and nothing is left to compare.
    ASSERT_EQ(change.has_value(), c.change.has_value());
    if (!change) return;
    EXPECT_EQ(change->kind, c.change->kind);
    EXPECT_EQ(change->end, c.change->end);
    EXPECT_EQ(change->on, c.change->on);
    EXPECT_EQ(change->x, c.change->x);
    EXPECT_EQ(change->z, c.change->z);
}

// The team letter means opposite ends in the two kinds: "bgoal" sets end -1 while "benable"
// switches end 1. A spot's x starts after whatever character follows "goal", so "bgoalq12z5" gives
// 12 and 5. Numbers beyond int are refused, not clamped. The lowest int is written as -2147483647
// - 1 because 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadGoalMessageTest,
    testing::Values(
        ReadCase{"BlueSpotIsTheNegativeEnd", "bgoalx-1200z900", Spot(-1, -1200, 900)},
        ReadCase{"OrangeSpotIsThePositiveEnd", "ogoalx35z321", Spot(1, 35, 321)},
        ReadCase{"BenableSwitchesThePositiveEnd", "benable1", Switch(1, true)},
        ReadCase{"OenableSwitchesTheNegativeEnd", "oenable0", Switch(-1, false)},
        ReadCase{"AnyNonZeroIsOn", "benable-1", Switch(1, true)},
        ReadCase{"LeadingBlankSkipped", "benable 1", Switch(1, true)},
        ReadCase{"RemainderIgnored", "benable1abc", Switch(1, true)},
        ReadCase{"CharacterAfterGoalNotLookedAt", "bgoalq12z5", Spot(-1, 12, 5)},
        ReadCase{"NoEnableValue", "benable", std::nullopt},
        ReadCase{"EnableNotANumber", "benablex", std::nullopt},
        ReadCase{"NoZ", "bgoalx12", std::nullopt},
        ReadCase{"XBeforeZ", "bgoalxz5", std::nullopt},
        ReadCase{"EmptyZ", "bgoalx12z", std::nullopt},
        ReadCase{"XBeyondInt", "bgoalx99999999999z5", std::nullopt},
        ReadCase{"LowestInt", "bgoalx-2147483648z0", Spot(-1, -2147483647 - 1, 0)},
        ReadCase{"JustBeyondLowestInt", "bgoalx-2147483649z0", std::nullopt},
        ReadCase{"NothingBehindGoal", "bgoal", std::nullopt},
        ReadCase{"CapitalTeam", "Benable1", std::nullopt},
        ReadCase{"OtherTeam", "genable1", std::nullopt},
        ReadCase{"OtherKind", "bfoo", std::nullopt},
        ReadCase{"Empty", "", std::nullopt}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// The tag has to match up to its closing bracket, so "[Flitpostx]" is refused although it starts
// the same way. Content comes back without the tag, in the form ReadGoalMessage takes.
TEST(GoalMessagesTest, OnlyTheFlitpostTagCarriesGoalMessages) {
    EXPECT_EQ(sim::FlitpostContent("[Flitpost]benable1"), "benable1");
    EXPECT_EQ(sim::FlitpostContent("[Other]benable1"), std::nullopt);
    EXPECT_EQ(sim::FlitpostContent("[Flitpostx]benable1"), std::nullopt);
    EXPECT_EQ(sim::FlitpostContent("benable1"), std::nullopt);
}

}  // namespace
