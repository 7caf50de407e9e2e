// Reading goal-sync message contents without a host: the number rule and the message layout.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Flitpost/GoalMessage.h"

namespace {

using goal_message::Kind;
using goal_message::ReadNumber;

// `expected` is empty where the text must be refused, which keeps a refusal apart from a valid 0.
struct NumberCase {
    const char* name;
    const char* text;
    std::optional<std::int32_t> expected;
};

class ReadNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumberTest, ReadsASigned32BitNumber) {
    EXPECT_EQ(ReadNumber(GetParam().text), GetParam().expected);
}

// Leading blanks and one sign are accepted, and reading stops at the first character after the
// digits, so "12z5" gives 12. The limit is on the value, not on the number of digits: a long run
// of zeros before a 1 still gives 1. 18446744073709551617 is 2^64 + 1 and would pass as 1 if it
// wrapped in 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ReadNumberTest,
    ::testing::Values(NumberCase{"Plain", "900", 900}, NumberCase{"Negative", "-1200", -1200},
                      NumberCase{"PlusSign", "+5", 5},
                      NumberCase{"LeadingBlanks", " \t\n\v\f\r7", 7},
                      NumberCase{"RemainderIgnored", "1abc", 1}, NumberCase{"StopsAtZ", "12z5", 12},
                      NumberCase{"LongLeadingZeros", "000000000000000000001", 1},
                      NumberCase{"Largest", "2147483647", 2147483647},
                      NumberCase{"Smallest", "-2147483648", INT32_MIN},
                      NumberCase{"OnePastLargest", "2147483648", std::nullopt},
                      NumberCase{"OnePastSmallest", "-2147483649", std::nullopt},
                      // Would wrap to 0 in 32 bits and fit in a 64-bit long: both must reject.
                      NumberCase{"WrapsTo32BitZero", "4294967296", std::nullopt},
                      NumberCase{"Wraps64Bit", "18446744073709551617", std::nullopt},
                      NumberCase{"Empty", "", std::nullopt},
                      NumberCase{"NoDigit", "x1", std::nullopt},
                      NumberCase{"SignAlone", "-", std::nullopt},
                      NumberCase{"BlankAfterSign", "- 1", std::nullopt},
                      NumberCase{"TwoSigns", "+-1", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct LayoutCase {
    const char* name;
    const char* content;
    Kind kind;
    std::int32_t x;
    std::int32_t z;
};

class ReadGoalMessageTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ReadGoalMessageTest, FindsKindAndValues) {
    const LayoutCase& c = GetParam();
    const goal_message::GoalMessage message = goal_message::ReadGoalMessage(c.content);
    EXPECT_EQ(message.kind, c.kind);
    // Only a goal carries x and z; for the other kinds the zeros in the table are fillers and stay
    // unchecked.
    if (c.kind == Kind::Goal) {
        EXPECT_EQ(message.x, c.x);
        EXPECT_EQ(message.z, c.z);
    }
}

// Index 0 holds the team letter and the word follows from index 1. For a goal, index 5 is skipped,
// x is read from index 6, and z is read after the first z in the text: in "bgoalz12z5" that is the
// one at index 5, so both values are 12. A whole word without its number is invalid, whereas a
// cut-off word or a missing one is ignored. "benablegoal" is an enable message with a bad number,
// since "goal" stands where the number should be.
INSTANTIATE_TEST_SUITE_P(
    Layout, ReadGoalMessageTest,
    ::testing::Values(LayoutCase{"GoalFifthCharacterUnread", "bgoalq12z5", Kind::Goal, 12, 5},
                      LayoutCase{"GoalZFoundAnywhere", "bgoalz12z5", Kind::Goal, 12, 12},
                      LayoutCase{"GoalWithoutX", "bgoal", Kind::InvalidGoal, 0, 0},
                      LayoutCase{"GoalEmptyX", "ogoalx", Kind::InvalidGoal, 0, 0},
                      LayoutCase{"GoalShortWord", "bgoa", Kind::Ignored, 0, 0},
                      LayoutCase{"EnableBeforeGoal", "benablegoal", Kind::InvalidEnable, 0, 0},
                      LayoutCase{"EnableOnly", "oenable", Kind::InvalidEnable, 0, 0},
                      LayoutCase{"TeamOnly", "b", Kind::Ignored, 0, 0},
                      LayoutCase{"Empty", "", Kind::Ignored, 0, 0},
                      LayoutCase{"UpperCaseTeam", "Benable1", Kind::InvalidTeam, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
