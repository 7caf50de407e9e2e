// Settings variables as plugins see them, through CVarManagerWrapper and CVarWrapper.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "host/Host.h"

namespace {

class CVarTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the folder exists before the
    // host is given its path and outlasts it.
    TempFolder folder{"cvar"};
    host::Host game{{folder.path(), "cvar"}};
    // Whatever is registered, listened to or bound through this manager belongs to owner 7, the id
    // a later DropOwner(7) names.
    std::shared_ptr<CVarManagerWrapper> cvars = game.MakeCvarManager(7);
};

// One text and what each typed view must read from it; asColor stays empty for texts that are not
// colours.
struct ValueCase {
    const char* name;
    std::string text;
    int asInt;
    float asFloat;
    bool asBool;
    LinearColor asColor;
};

class CVarViewTest : public CVarTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(CVarViewTest, EveryViewReadsTheLastSetText) {
    const ValueCase& c = GetParam();
    // The default "0" is not a colour, so the variable accepts "abc" and "#336699FF" alike. With a
    // colour as default, the refusal cases further down show that other texts are turned away.
    CVarWrapper var = cvars->registerCvar("v", "0");
    var.setValue(c.text);
    EXPECT_EQ(var.getStringValue(), c.text);
    EXPECT_EQ(var.getIntValue(), c.asInt);
    EXPECT_FLOAT_EQ(var.getFloatValue(), c.asFloat);
    EXPECT_EQ(var.getBoolValue(), c.asBool);
    EXPECT_EQ(var.getColorValue(), c.asColor);
}

// The number views read 0 from text that is no number, and the int view cuts fractions, 2.75 to 2.
// Colour digits are read in pairs: 33, 66, 99 give 51, 102, 153, and a missing alpha gives 255.
// For 1e12 the int view stops at 2147483647 while the float view keeps the size.
INSTANTIATE_TEST_SUITE_P(
    Texts, CVarViewTest,
    ::testing::Values(
        ValueCase{"Integer", "5015", 5015, 5015.0f, true, {}},
        ValueCase{"Negative", "-12", -12, -12.0f, true, {}},
        ValueCase{"Zero", "0", 0, 0.0f, false, {}},
        ValueCase{"Fraction", "2.75", 2, 2.75f, true, {}},
        ValueCase{"NotANumber", "abc", 0, 0.0f, false, {}},
        ValueCase{"Colour", "#336699FF", 0, 0.0f, false, {51, 102, 153, 255}},
        ValueCase{"ColourWithoutAlpha", "#FF0000", 0, 0.0f, false, {255, 0, 0, 255}},
        ValueCase{"HugeClampsInt", "1e12", 2147483647, 1e12f, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CVarTest, ColourSetAsNumbersKeepsFractionsAndReadsBackAsText) {
    CVarWrapper var = cvars->registerCvar("colour", "#000000FF");
    EXPECT_EQ(var.getColorValue(), (LinearColor{0, 0, 0, 255}));
    // The text has only whole bytes: 127.5 is written as 80 (128) and 63.75 as 40 (64). The colour
    // view must still return the fractions, so it cannot be reading them back from that text.
    var.setValue(LinearColor{127.5f, 63.75f, 255.0f, 255.0f});
    EXPECT_EQ(var.getColorValue(), (LinearColor{127.5f, 63.75f, 255.0f, 255.0f}));
    EXPECT_EQ(var.getStringValue(), "#8040FFFF");
}

TEST_F(CVarTest, ValuesOutsideAnEnabledBoundAreClamped) {
    // The two flag and number pairs switch on a minimum of 0 and a maximum of 1.
    CVarWrapper bounded = cvars->registerCvar("bounded", "0", "", true, true, 0.0f, true, 1.0f);
    bounded.setValue(5);
    EXPECT_EQ(bounded.getIntValue(), 1);
    // The clamp changes the stored text too, not just the number views: setting 5 leaves "1", and
    // setting -3 leaves "0".
    EXPECT_EQ(bounded.getStringValue(), "1");
    bounded.setValue(-3);
    EXPECT_EQ(bounded.getStringValue(), "0");
    bounded.setValue("1");
    EXPECT_EQ(bounded.getStringValue(), "1");

    // Registered without bounds, so even a large negative number passes through unchanged.
    CVarWrapper free = cvars->registerCvar("free", "0");
    free.setValue(-2000000);
    EXPECT_EQ(free.getIntValue(), -2000000);
}

TEST_F(CVarTest, ListenersRunAfterEverySetIncludingTheSameValue) {
    CVarWrapper var = cvars->registerCvar("watched", "3");
    std::vector<std::string> seen;
    // A listener receives the old text as a string, while the variable passed with it already
    // holds the new value.
    var.addOnValueChanged([&](std::string oldValue, CVarWrapper changed) {
        seen.push_back(oldValue + "->" + changed.getStringValue());
    });
    var.setValue(4);
    // Setting 4 over 4 still notifies, hence "4->4"; a listener cannot take a call as proof of a
    // change. The console set that follows reaches the same listener.
    var.setValue(4);
    game.console().Execute("watched 9");
    EXPECT_EQ(seen, (std::vector<std::string>{"3->4", "4->4", "4->9"}));
}

TEST_F(CVarTest, BoundIntFollowsTheVariable) {
    CVarWrapper var = cvars->registerCvar("level", "2");
    auto level = std::make_shared<int>(0);
    // Binding copies the current value at once: the int goes from 0 to 2 before any further set.
    var.bindTo(level);
    EXPECT_EQ(*level, 2);
    var.setValue("3");
    EXPECT_EQ(*level, 3);
}

TEST_F(CVarTest, LookUpOfAnUnknownNameIsNull) {
    EXPECT_TRUE(cvars->getCvar("nothing").IsNull());
    EXPECT_FALSE(static_cast<bool>(cvars->getCvar("nothing")));
    // A default-made wrapper behaves like the result of a failed look-up and reads as 0.
    CVarWrapper none;
    none.setValue(3);  // a null variable ignores writes
    EXPECT_EQ(none.getIntValue(), 0);
}

TEST_F(CVarTest, ReRegistrationKeepsTheValueAndTakesTheNewDefault) {
    cvars->registerCvar("again", "1").setValue(8);
    // The name already exists, so the value 8 stays and only the default moves from "1" to "2".
    CVarWrapper var = cvars->registerCvar("again", "2", "second");
    EXPECT_EQ(var.getIntValue(), 8);
    EXPECT_EQ(game.cvars().Find("again")->defaultValue(), "2");
}

TEST_F(CVarTest, DroppingAnOwnerSilencesItsListenersAndBindings) {
    CVarWrapper mine = cvars->registerCvar("shared", "0");
    // A second owner, 8, listens to the same variable, to show that dropping one owner leaves the
    // other's callbacks in place.
    auto otherCvars = game.MakeCvarManager(8);
    int mineCalls = 0;
    int otherCalls = 0;
    auto bound = std::make_shared<int>(0);
    mine.addOnValueChanged([&](std::string, CVarWrapper) { ++mineCalls; });
    mine.bindTo(bound);
    otherCvars->getCvar("shared").addOnValueChanged([&](std::string, CVarWrapper) { ++otherCalls; });

    game.DropOwner(7);
    // The variable outlives its registering owner, so this set still works and reaches owner 8.
    // The bound int keeps the 0 it got when bound instead of following to 5.
    mine.setValue(5);
    EXPECT_EQ(mineCalls, 0);
    EXPECT_EQ(*bound, 0);
    EXPECT_EQ(otherCalls, 1);
}

// ---- Values taken whole or refused whole ----------------------------------------------------------

// Every integer of the 32-bit range reads back exactly, through every integer view.
class IntegerRangeTest : public CVarTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(IntegerRangeTest, ReadsBackExactly) {
    const std::string text = GetParam();
    CVarWrapper var = cvars->registerCvar("count", "10");
    auto bound = std::make_shared<int>(0);
    var.bindTo(bound);
    int heard = 0;
    var.addOnValueChanged([&](std::string, CVarWrapper changed) { heard = changed.getIntValue(); });

    // The first pass goes through the console as text and the second through the int overload;
    // both must end in the same digits.
    game.console().Execute("count " + text);
    const int expected = std::stoi(text);
    EXPECT_EQ(var.getIntValue(), expected);
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(*bound, expected);
    EXPECT_EQ(var.getStringValue(), text);

    var.setValue(expected);
    EXPECT_EQ(var.getIntValue(), expected);
    EXPECT_EQ(var.getStringValue(), text);
}

// 16777217 is 2^24 + 1, the first positive integer a float cannot hold; a detour through float
// would give 16777216. The two ends of the int range catch overflow and clamping mistakes.
INSTANTIATE_TEST_SUITE_P(Integers, IntegerRangeTest,
                         ::testing::Values("123456789", "16777217", "2147483646", "2147483647",
                                           "-2147483648", "-16777217"),
                         [](const auto& info) {
                             std::string name = info.param;
                             // Test names may not contain a minus sign, so "-16777217" becomes
                             // "Minus16777217".
                             if (name[0] == '-') name = "Minus" + name.substr(1);
                             return name;
                         });

struct RefusedCase {
    const char* name;
    const char* registeredDefault;
    const char* before;  // set first, and kept
    const char* refused;
    const char* reason;  // part of the console line
};

class RefusedValueTest : public CVarTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedValueTest, LeavesTextAndEveryViewAsTheyWere) {
    const RefusedCase& c = GetParam();
    CVarWrapper var = cvars->registerCvar("setting", c.registeredDefault);
    var.setValue(std::string(c.before));
    const std::string text = var.getStringValue();
    const int asInt = var.getIntValue();
    const float asFloat = var.getFloatValue();
    const LinearColor colour = var.getColorValue();
    int listenerCalls = 0;
    // Added after the first set, so the count covers only the refused one and must stay 0.
    var.addOnValueChanged([&](std::string, CVarWrapper) { ++listenerCalls; });

    var.setValue(std::string(c.refused));
    EXPECT_EQ(var.getStringValue(), text);
    EXPECT_EQ(var.getIntValue(), asInt);
    // Exact comparison is right here: the float must be the very same value as before, not a close
    // one.
    EXPECT_EQ(var.getFloatValue(), asFloat);
    EXPECT_EQ(var.getColorValue(), colour);
    EXPECT_EQ(listenerCalls, 0);
    // The line quotes both the refused text and the kept one; for the empty case it starts with
    // setting: "" and ends with the value stays "#336699FF".
    EXPECT_EQ(game.console().Lines().back(), std::string("setting: \"") + c.refused + "\" " +
                                                 c.reason + "; the value stays \"" + text + "\"");
}

constexpr const char* kNotAColour = "is not a colour (#RRGGBB or #RRGGBBAA)";

// Each default is a colour, which is what makes these texts unacceptable. "00FF00FF" has the right
// eight digits but no hash, and "#00FF00FF00" has ten digits where six or eight are allowed.
INSTANTIATE_TEST_SUITE_P(
    Values, RefusedValueTest,
    ::testing::Values(
        RefusedCase{"ColourWithNonHexDigits", "#000000FF", "#336699FF", "#GGGGGG", kNotAColour},
        RefusedCase{"EmptyColour", "#000000FF", "#336699FF", "", kNotAColour},
        RefusedCase{"NumberForAColour", "#000000FF", "#336699FF", "5", kNotAColour},
        RefusedCase{"ColourWithoutHash", "#000000FF", "#336699FF", "00FF00FF", kNotAColour},
        RefusedCase{"ColourTooLong", "#000000FF", "#336699FF", "#00FF00FF00", kNotAColour}),
    [](const auto& info) { return std::string(info.param.name); });

// Outside the 32-bit range the text stays as typed (a variable may carry any text, a relayed
// message say) and the integer view reads the nearer end of the range.
TEST_F(CVarTest, IntegersOutsideTheRangeKeepTheirTextAndReadAsTheNearerEnd) {
    CVarWrapper var = cvars->registerCvar("count", "10");
    // The first two texts lie one step outside the range at either end, and the third does not fit
    // 64 bits either. The lowest int is written as a subtraction because 2147483648 is no int
    // literal.
    for (const auto& [text, asInt] : {std::pair<const char*, int>{"2147483648", 2147483647},
                                      {"-2147483649", -2147483647 - 1},
                                      {"99999999999999999999", 2147483647}}) {
        var.setValue(std::string(text));
        EXPECT_EQ(var.getStringValue(), text);
        EXPECT_EQ(var.getIntValue(), asInt) << text;
    }
}

}  // namespace
