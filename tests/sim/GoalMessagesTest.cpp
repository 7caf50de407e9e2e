// The simulator's own reading of the goal-sync messages: the ground truth its verdicts rest on.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "model/GoalMessages.h"

namespace {

using Kind = sim::GoalChange::Kind;

// An empty change means the reader must refuse the content, as for "bgoalx12", which ends before
// any z.
struct ReadCase {
    // Becomes the last part of the test's name, so it has to be unique within the suite and hold
    // only letters, digits and underscores.
    const char* name;
    const char* content;
    std::optional<sim::GoalChange> change;
};

// The fields a switch has no use for are set to zero, and the test compares them too: "benable1"
// must read as end 1, on, with x and z both 0.
sim::GoalChange Switch(int end, bool on) { return {Kind::Switch, end, on, 0, 0}; }
// A spot says nothing about on or off, so a reader must leave the flag false: "ogoalx35z321" gives
// end 1, false, 35, 321.
sim::GoalChange Spot(int end, int x, int z) { return {Kind::Spot, end, false, x, z}; }

// GoogleTest finds this through the argument's namespace, so it has to stay beside the type;
// without it a failing case would be shown as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadGoalMessageTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadGoalMessageTest, ReadsAsAReceivingGameMust) {
    const ReadCase& c = GetParam();
    const std::optional<sim::GoalChange> change = sim::ReadGoalMessage(c.content);
    // Has to stop the test on a mismatch: past this point both optionals are set or both are
    // empty, which the lines below rely on.
    ASSERT_EQ(change.has_value(), c.change.has_value());
    // A refusal that was expected ends here, since reading through an empty optional would be
    // undefined.
    if (!change) return;
    EXPECT_EQ(change->kind, c.change->kind);
    EXPECT_EQ(change->end, c.change->end);
    EXPECT_EQ(change->on, c.change->on);
    EXPECT_EQ(change->x, c.change->x);
    EXPECT_EQ(change->z, c.change->z);
}

// The same letter stands for opposite ends: "bgoalx-1200z900" is a spot at end -1, "benable1" a
// switch at end 1. The lowest int is spelled -2147483647 - 1 because the minus is applied after
// the literal, and 2147483648 alone does not fit a 32-bit int. One below it must be refused, not
// wrapped or clamped.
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

// The tag must match up to its closing bracket, so a longer tag that merely starts alike is
// refused, and what comes back is the content with the tag removed.
TEST(GoalMessagesTest, OnlyTheFlitpostTagCarriesGoalMessages) {
    EXPECT_EQ(sim::FlitpostContent("[Flitpost]benable1"), "benable1");
    EXPECT_EQ(sim::FlitpostContent("[Other]benable1"), std::nullopt);
    EXPECT_EQ(sim::FlitpostContent("[Flitpostx]benable1"), std::nullopt);
    EXPECT_EQ(sim::FlitpostContent("benable1"), std::nullopt);
}

// The match host's forms read back as the change they are sent for: the team letter names
// different ends in the two kinds.
struct WrittenCase {
    const char* name;
    // Owns its text, as the cases fill it from strings built on the spot; a plain pointer into one
    // of those would dangle by the time the test runs.
    std::string content;
    sim::GoalChange change;
};

void PrintTo(const WrittenCase& c, std::ostream* os) { *os << c.name; }

class WrittenMessageTest : public testing::TestWithParam<WrittenCase> {};

TEST_P(WrittenMessageTest, ReadsBackAsTheChangeItWasWrittenFor) {
    const WrittenCase& c = GetParam();
    const std::optional<sim::GoalChange> change = sim::ReadGoalMessage(c.content);
    ASSERT_TRUE(change) << c.content;
    // Compares the whole change at once, so a failure shows the content but not which field
    // differs.
    EXPECT_TRUE(*change == c.change) << c.content;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, WrittenMessageTest,
    testing::Values(WrittenCase{"NegativeEndSpotIsBgoalx", sim::SpotMessage(-1, -1200, 900), Spot(-1, -1200, 900)},
                    WrittenCase{"PositiveEndSpotIsOgoalx", sim::SpotMessage(1, 35, 321), Spot(1, 35, 321)},
                    WrittenCase{"PositiveEndSwitchIsBenable", sim::SwitchMessage(1, "1"), Switch(1, true)},
                    WrittenCase{"NegativeEndSwitchIsOenable", sim::SwitchMessage(-1, "0"), Switch(-1, false)}),
    [](const testing::TestParamInfo<WrittenCase>& info) { return std::string(info.param.name); });

// A round trip would also pass if writing and reading swapped the ends in the same way, so the
// exact text is pinned here.
TEST(GoalMessagesTest, WrittenFormsAreTheHostsOwn) {
    EXPECT_EQ(sim::SpotMessage(-1, -1200, 900), "bgoalx-1200z900");
    EXPECT_EQ(sim::SwitchMessage(1, "1"), "benable1");
    EXPECT_TRUE(sim::IsSpotMessage("ogoalx35z321"));
    EXPECT_FALSE(sim::IsSpotMessage("bgoalq12z5"));  // accepted by a reader, but not the host's form
}

// Whose messages move a game's goals: any live player of its match, and in the game that runs the
// match only its own.
struct SenderCase {
    const char* name;
    bool runsMatch;
    // Who sent the message as seen from the receiving game, so the same player can be OwnPlayer in
    // one game and OtherPlayer in another.
    sim::SenderIs sender;
    bool accepted;
};

void PrintTo(const SenderCase& c, std::ostream* os) { *os << c.name; }

class AcceptedSenderTest : public testing::TestWithParam<SenderCase> {};

TEST_P(AcceptedSenderTest, FollowsTheSenderRule) {
    const SenderCase& c = GetParam();
    EXPECT_EQ(sim::AcceptsSender(c.runsMatch, c.sender), c.accepted);
}

// Each of the three senders is tried with runsMatch true and false. Only OtherPlayer gets a
// different answer: refused where the match runs, accepted in a client.
INSTANTIATE_TEST_SUITE_P(
    Rule, AcceptedSenderTest,
    testing::Values(SenderCase{"HostFromItsOwnPlayer", true, sim::SenderIs::OwnPlayer, true},
                    SenderCase{"HostFromAnotherPlayer", true, sim::SenderIs::OtherPlayer, false},
                    SenderCase{"HostFromNoLivePlayer", true, sim::SenderIs::NoLivePlayer, false},
                    SenderCase{"ClientFromItsOwnPlayer", false, sim::SenderIs::OwnPlayer, true},
                    SenderCase{"ClientFromAnotherPlayer", false, sim::SenderIs::OtherPlayer, true},
                    SenderCase{"ClientFromNoLivePlayer", false, sim::SenderIs::NoLivePlayer, false}),
    [](const testing::TestParamInfo<SenderCase>& info) { return std::string(info.param.name); });

}  // namespace
