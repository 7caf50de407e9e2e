// The settings page as a player uses it: check boxes and the colour picker clicked where they were
// drawn in the host's settings window, and the settings variables checked afterwards.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Flitpost/Flitpost/SettingsCredits.h"
#include "SettingsPageGame.h"

namespace {

using host::MouseButton;
using host::ScreenPoint;
using host::ScreenRect;
using host::SettingsInput;

// The variable holds components on a 0 to 255 scale, while the page shows and edits them as
// fractions.
const char* const kColourVar = "flit_post_line_color";
// The popup's name as the page gives it; PopupWindowName turns it into the name of the window in
// which the popup's texts are found.
const char* const kColourPopup = "Line Color selector";

// ---- The team switches --------------------------------------------------------------------------

struct TeamSwitchCase {
    const char* name;
    const char* label;
    const char* variable;  // the one the label switches
    const char* other;     // the one it must leave alone
    // The variable's value before the click; the test expects the click to turn it round.
    bool before;
};

void PrintTo(const TeamSwitchCase& c, std::ostream* out) { *out << c.name; }

// Follows one click through its stages: the page only hands the write to the host, the variable
// changes on the next tick, and the box shows it in the frame after that.
class TeamSwitchTest : public ::testing::TestWithParam<TeamSwitchCase> {};

TEST_P(TeamSwitchTest, ClickIsWrittenOnTheHostsNextTickToTheOtherTeamsVariable) {
    const TeamSwitchCase& c = GetParam();
    SettingsPageGame page("team-switch");
    ASSERT_TRUE(page.ready());
    page.game().Set(c.variable, c.before ? "1" : "0");
    // The screen holds the last drawn frame, so a new frame is needed before the box can show the
    // value just set.
    page.window().Idle();
    const std::string before = c.before ? "1" : "0";
    const std::string after = c.before ? "0" : "1";
    const std::string otherBefore = page.Var(c.other).text();
    // The counters are attached after the setup has set the variable, so they start from zero for
    // the click.
    WriteCounter writes(page.Var(c.variable));
    WriteCounter otherWrites(page.Var(c.other));
    ASSERT_EQ(page.Ticked(c.label), c.before);
    // Compared as a difference, because other work may already be waiting for the next tick.
    const size_t deferredBefore = page.host().scheduler().PendingDeferred();

    ASSERT_TRUE(page.ClickText(c.label));

    // Handed to the host for its next tick; the box reads the variable afresh every frame.
    EXPECT_EQ(page.host().scheduler().PendingDeferred(), deferredBefore + 1);
    // Until the tick, neither the variable nor the box may change; a page that kept its own copy
    // of the switch would already show the new state here.
    EXPECT_EQ(page.Var(c.variable).text(), before);
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(page.Ticked(c.label), c.before);

    page.host().Tick();

    EXPECT_EQ(page.Var(c.variable).text(), after);
    // Exactly one write: the listeners hear of each set, so a second one with the same value would
    // count too.
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(page.Var(c.other).text(), otherBefore);
    EXPECT_EQ(otherWrites.count(), 0);
    // The tick changes the variable but not the frame already drawn, so the box is read again only
    // after another frame.
    page.window().Idle();
    EXPECT_EQ(page.Ticked(c.label), !c.before);
}

INSTANTIATE_TEST_SUITE_P(
    Page, TeamSwitchTest,
    ::testing::Values(
        TeamSwitchCase{"MoveOrangesGoalOn", "Move orange's goal", "flit_post_blue", "flit_post_orange", false},
        TeamSwitchCase{"MoveOrangesGoalOff", "Move orange's goal", "flit_post_blue", "flit_post_orange", true},
        TeamSwitchCase{"MoveBluesGoalOn", "Move blue's goal", "flit_post_orange", "flit_post_blue", false},
        TeamSwitchCase{"MoveBluesGoalOff", "Move blue's goal", "flit_post_orange", "flit_post_blue", true}),
    [](const ::testing::TestParamInfo<TeamSwitchCase>& info) { return info.param.name; });

// Compares the rectangles of the labels: equal tops mean one row, and the outline switch must
// start below the bottom of that row.
TEST(TeamSwitchLayoutTest, BothTeamSwitchesShareTheFirstRowOrangesGoalFirst) {
    SettingsPageGame page("team-row");
    ASSERT_TRUE(page.ready());
    const auto orange = page.Where("Move orange's goal");
    const auto blue = page.Where("Move blue's goal");
    const auto render = page.Where("Show new goals");
    ASSERT_TRUE(orange && blue && render);
    EXPECT_EQ(orange->min.y, blue->min.y);
    EXPECT_LT(orange->max.x, blue->min.x);
    EXPECT_GT(render->min.y, orange->max.y);
}

// ---- The outline switch -------------------------------------------------------------------------

class RenderSwitchTest : public ::testing::TestWithParam<bool> {};

// Unlike the team switches, this one is written directly while the page is drawn. The test
// therefore runs no host tick and checks that the number of waiting jobs stays the same.
TEST_P(RenderSwitchTest, ClickIsWrittenInTheFrameThatTakesIt) {
    const bool before = GetParam();
    SettingsPageGame page("render-switch");
    ASSERT_TRUE(page.ready());
    page.game().Set("flit_post_render", before ? "1" : "0");
    page.window().Idle();
    WriteCounter writes(page.Var("flit_post_render"));
    const size_t deferredBefore = page.host().scheduler().PendingDeferred();
    const auto label = page.Where("Show new goals");
    ASSERT_TRUE(label);

    // Press and release are sent as two separate frames, where ClickText would do both in one
    // call, so that the write can be pinned to the frame of the release.
    SettingsInput press;
    press.mouse = label->Centre();
    press.leftButton = true;
    page.window().Frame(press);
    EXPECT_EQ(writes.count(), 0) << "a check box takes the click when the button is let go";

    // The mouse stays on the label with the button no longer set; a release elsewhere would not
    // count as a click on the box.
    SettingsInput release;
    release.mouse = label->Centre();
    page.window().Frame(release);

    // No host tick in between.
    EXPECT_EQ(page.Var("flit_post_render").text(), before ? "0" : "1");
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(page.host().scheduler().PendingDeferred(), deferredBefore);
    page.window().Idle();
    EXPECT_EQ(page.Ticked("Show new goals"), !before);
}

INSTANTIATE_TEST_SUITE_P(Page, RenderSwitchTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // The parameter is the value before the click, so true gives the case
                             // in which the click turns the outline off.
                             return info.param ? std::string("TurnedOff") : std::string("TurnedOn");
                         });

// ---- The line colour ----------------------------------------------------------------------------

struct ShownColourCase {
    // The shown line is each stored component divided by 255 with three decimals: 127.5 becomes
    // 0.500, and 510 becomes 2.000 because values beyond the scale are kept.
    const char* name;
    LinearColor stored;
    const char* shown;  // the 0 to 1 line of the swatch's tooltip
};

void PrintTo(const ShownColourCase& c, std::ostream* out) { *out << c.name; }

class ShownColourTest : public ::testing::TestWithParam<ShownColourCase> {};

// Reads the colour from the swatch's tooltip, since the tooltip prints numbers while the drawn
// quad has only whole 0 to 255 components and could not tell 63.75 from 64.
TEST_P(ShownColourTest, SwatchShowsTheStoredColourOnTheZeroToOneScale) {
    const ShownColourCase& c = GetParam();
    SettingsPageGame page("shown-colour");
    ASSERT_TRUE(page.ready());
    page.Var(kColourVar).SetColor(c.stored);
    page.window().Idle();
    const host::DrawnText* label = page.screen().FindText("Line Color", page.page());
    ASSERT_NE(label, nullptr);
    const host::DrawnQuad* swatch = page.screen().QuadLeftOf(*label);
    ASSERT_NE(swatch, nullptr);

    page.window().MoveMouse(swatch->rect.Centre());

    std::vector<std::string> tooltip;
    // Dear ImGui names its tooltip windows with this prefix and a number, so the start of the name
    // is compared; rfind with position 0 tests just that.
    for (const host::DrawnText& text : page.screen().texts)
        if (text.window.rfind("##Tooltip_", 0) == 0) tooltip.push_back(text.text);
    // Must hold before front and back are used, which need at least one text.
    ASSERT_FALSE(tooltip.empty()) << "hovering the swatch shows no tooltip";
    EXPECT_EQ(tooltip.front(), "Line Color");
    EXPECT_EQ(tooltip.back(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Page, ShownColourTest,
    ::testing::Values(
        ShownColourCase{"WholeComponents", {51.0f, 102.0f, 153.0f, 255.0f}, "(0.200, 0.400, 0.600, 1.000)"},
        // Fractions of a step would be lost by rounding to whole 0 to 255 components.
        ShownColourCase{"FractionalComponents", {127.5f, 63.75f, 255.0f, 255.0f}, "(0.500, 0.250, 1.000, 1.000)"},
        // Nothing is clamped on the way in.
        ShownColourCase{"OutsideTheScale", {510.0f, -25.5f, 25.5f, 127.5f}, "(2.000, -0.100, 0.100, 0.500)"}),
    [](const ::testing::TestParamInfo<ShownColourCase>& info) { return info.param.name; });

// The picker's number fields, found where they stand in the 0 to 255 display and then switched to
// 0 to 1 from their options menu, as a player does to type exact fractions.
struct PickerFields {
    // Centres of the four fields on the screen. Points are kept and not texts, because the texts
    // change with the display and with what is typed; this relies on the fields staying in place
    // while the picker is open.
    ScreenPoint red;
    ScreenPoint green;
    ScreenPoint blue;
    ScreenPoint alpha;
};

::testing::AssertionResult OpenPickerWithFractionFields(SettingsPageGame& page, PickerFields& fields) {
    // Returns a result instead of asserting, so that the calling test stops through its own
    // ASSERT_TRUE and the message says which step failed.
    const host::DrawnText* label = page.screen().FindText("Line Color", page.page());
    if (label == nullptr) return ::testing::AssertionFailure() << "no \"Line Color\" on the page";
    const host::DrawnQuad* swatch = page.screen().QuadLeftOf(*label);
    if (swatch == nullptr) return ::testing::AssertionFailure() << "no swatch left of \"Line Color\"";
    page.window().Click(swatch->rect.Centre());

    const std::string popup = page.window().PopupWindowName(kColourPopup);
    const char* const prefixes[] = {"R:", "G:", "B:", "A:"};
    // Runs parallel to the prefixes: the field found for prefixes[i] is stored through targets[i],
    // so both arrays must keep the same order.
    ScreenPoint* const targets[] = {&fields.red, &fields.green, &fields.blue, &fields.alpha};
    for (int i = 0; i < 4; ++i) {
        // Only the start of the text is matched, because the value behind the prefix depends on
        // the stored colour.
        const host::DrawnText* field = page.screen().FindTextStartingWith(prefixes[i], popup);
        if (field == nullptr)
            return ::testing::AssertionFailure() << "the popup shows no " << prefixes[i] << " field";
        *targets[i] = field->rect.Centre();
    }
    // A right click on a field opens its options menu. The menu is a window of its own, so the
    // entry is looked for with an empty window name, which searches them all.
    page.window().Click(fields.red, MouseButton::Right);
    if (!page.ClickTextIn("", "0.00..1.00"))
        return ::testing::AssertionFailure() << "the field's options offer no 0 to 1 display";
    // Back into the picker, which closes the options menu.
    if (!page.ClickTextIn(popup, "Line Color"))
        return ::testing::AssertionFailure() << "the picker's label is gone";
    return ::testing::AssertionSuccess();
}

void TypeInto(SettingsPageGame& page, ScreenPoint field, const std::string& value) {
    // Ctrl+click turns a drag field into a text field with its text selected.
    page.window().Click(field, MouseButton::Left, true);
    // The typed characters replace the selected text, and Enter then commits the value.
    page.window().Type(value);
    page.window().Press(host::SettingsKey::Enter);
}

// 0.5 and 0.25 are stored as 127.5 and 63.75, which rounding to whole components would turn into
// other numbers. Alpha is not typed and must keep its 255.
TEST(PickedColourTest, PickedFractionsAreStoredOnTheZeroTo255ScaleUnrounded) {
    SettingsPageGame page("picked-colour");
    ASSERT_TRUE(page.ready());
    page.Var(kColourVar).SetColor({51.0f, 102.0f, 153.0f, 255.0f});
    page.window().Idle();
    PickerFields fields;
    ASSERT_TRUE(OpenPickerWithFractionFields(page, fields));

    TypeInto(page, fields.red, "0.5");
    TypeInto(page, fields.green, "0.25");
    TypeInto(page, fields.blue, "1");

    EXPECT_EQ(page.Var(kColourVar).color(), (LinearColor{127.5f, 63.75f, 255.0f, 255.0f}));
}

struct PickedComponentCase {
    const char* name;
    // A pointer to member lets each row of the table name its field before any picker is open; the
    // test applies it to the positions it has found.
    ScreenPoint PickerFields::*field;
    const char* typed;
    LinearColor stored;
};

void PrintTo(const PickedComponentCase& c, std::ostream* out) { *out << c.name; }

class PickedComponentTest : public ::testing::TestWithParam<PickedComponentCase> {};

TEST_P(PickedComponentTest, OneTypedComponentChangesOnlyThatComponent) {
    const PickedComponentCase& c = GetParam();
    SettingsPageGame page("picked-component");
    ASSERT_TRUE(page.ready());
    page.Var(kColourVar).SetColor({51.0f, 102.0f, 153.0f, 255.0f});
    page.window().Idle();
    PickerFields fields;
    ASSERT_TRUE(OpenPickerWithFractionFields(page, fields));
    // Attached only once the picker is open in its 0 to 1 display, so the count covers the typing
    // alone.
    WriteCounter writes(page.Var(kColourVar));

    TypeInto(page, fields.*c.field, c.typed);

    // Clicking into the field, typing and pressing Enter must end in a single write; one for each
    // key or frame would give a higher count.
    EXPECT_EQ(writes.count(), 1);
    // The other three components are part of the comparison, so converting them to fractions and
    // back must not alter them.
    EXPECT_EQ(page.Var(kColourVar).color(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Page, PickedComponentTest,
    ::testing::Values(
        PickedComponentCase{"RedHalf", &PickerFields::red, "0.5", {127.5f, 102.0f, 153.0f, 255.0f}},
        PickedComponentCase{"GreenQuarter", &PickerFields::green, "0.25", {51.0f, 63.75f, 153.0f, 255.0f}},
        // The alpha is editable like the colour.
        PickedComponentCase{"AlphaHalf", &PickerFields::alpha, "0.5", {51.0f, 102.0f, 153.0f, 127.5f}},
        // The page clamps nothing on the way out either.
        PickedComponentCase{"BlueAboveOne", &PickerFields::blue, "1.5", {51.0f, 102.0f, 382.5f, 255.0f}}),
    [](const ::testing::TestParamInfo<PickedComponentCase>& info) { return info.param.name; });

TEST(ColourPopupTest, OpeningThePickerAndLeavingItAloneWritesNothing) {
    SettingsPageGame page("popup-alone");
    ASSERT_TRUE(page.ready());
    page.Var(kColourVar).SetColor({51.0f, 102.0f, 153.0f, 255.0f});
    page.window().Idle();
    // Attached after the colour is set and before the picker opens, so a write caused by opening,
    // hovering or closing would be counted.
    WriteCounter writes(page.Var(kColourVar));
    const std::string popup = page.window().PopupWindowName(kColourPopup);
    const host::DrawnText* label = page.screen().FindText("Line Color", page.page());
    ASSERT_NE(label, nullptr);
    const host::DrawnQuad* swatch = page.screen().QuadLeftOf(*label);
    ASSERT_NE(swatch, nullptr);

    page.window().Click(swatch->rect.Centre());
    ASSERT_TRUE(page.WhereIn(popup, "Line Color")) << "the click on the swatch opened no picker";
    // The picker starts in its 0 to 255 display, so the stored red of 51 appears as this text.
    const auto red = page.WhereIn(popup, "R: 51");
    ASSERT_TRUE(red);
    // Looking around the picker for a while: the popup stays, nothing is written.
    page.window().MoveMouse(red->Centre());
    page.window().Idle(30);
    EXPECT_TRUE(page.WhereIn(popup, "Line Color"));
    // A click outside closes it, by Dear ImGui's own rule.
    const ScreenRect window = page.window().Page().window;
    // Four pixels in from the page window's lower left corner: still on the page, but away from
    // the picker, as the check below depends on the popup having closed.
    page.window().Click(ScreenPoint{window.min.x + 4.0f, window.max.y - 4.0f});
    EXPECT_FALSE(page.screen().HasWindow(popup));

    // Checked after the popup has closed, so a write made on closing would be noticed as well.
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(page.Var(kColourVar).color(), (LinearColor{51.0f, 102.0f, 153.0f, 255.0f}));
}

// ---- Missing variables --------------------------------------------------------------------------

struct MissingCase {
    const char* name;
    const char* missing;  // empty: none
    // Compared as a complete list in drawing order, so a widget too many fails a case just as a
    // missing one does.
    std::vector<std::string> texts;  // in the page's window, its title first
};

void PrintTo(const MissingCase& c, std::ostream* out) { *out << c.name; }

class MissingVariableTest : public ::testing::TestWithParam<MissingCase> {};

// Each case removes its variable from a game of its own, so one removal cannot affect another
// case.
TEST_P(MissingVariableTest, PageStopsAtTheFirstMissingVariable) {
    const MissingCase& c = GetParam();
    SettingsPageGame page("missing");
    ASSERT_TRUE(page.ready());
    if (*c.missing != '\0') {
        // Must succeed, since otherwise the page would be drawn in full and the case would test
        // something else.
        ASSERT_TRUE(page.host().cvars().Remove(c.missing));
    }

    // The page was already drawn with its variables present when the game was set up; this frame
    // is the first without the removed one.
    page.window().Idle();

    EXPECT_EQ(page.PageTexts(), c.texts);
    const host::SettingsPageReport& report = page.window().Page();
    ASSERT_TRUE(report.rendered);
    // Only the window's title is expected, so the page must have stopped before its first widget.
    // The return matters: the title is no item of the page, and the check further down would look
    // for one.
    if (c.texts.size() == 1) {
        EXPECT_FALSE(report.lastItem) << "the page submitted an item";
        EXPECT_EQ(report.vertices, 0);
        return;
    }
    // The page's last item is the last text expected: nothing (no swatch, separator or credit
    // line) follows it.
    const auto last = page.Where(c.texts.back());
    ASSERT_TRUE(last);
    ASSERT_TRUE(report.lastItem);
    // The last item's rectangle must enclose the middle of the last expected text. This also
    // notices a trailing item without text, which the list of texts cannot show.
    EXPECT_TRUE(report.lastItem->Contains(last->Centre()));
}

// The window's title and the two team switches, the common start of the longer expected lists.
const std::vector<std::string> kTeamSwitches = {"Flit Post", "Move orange's goal", "Move blue's goal"};

// Takes the first list by value, so appending leaves the shared kTeamSwitches unchanged.
std::vector<std::string> With(std::vector<std::string> texts, const std::vector<std::string>& more) {
    texts.insert(texts.end(), more.begin(), more.end());
    return texts;
}

// The rows follow the page from top to bottom, each keeping what stands above the missing
// variable: without flit_post_orange the title and the first switch remain, and without
// flit_post_line_color the page ends at "Show new goals". The credit lines are expected only when
// nothing is missing.
INSTANTIATE_TEST_SUITE_P(
    Page, MissingVariableTest,
    ::testing::Values(
        MissingCase{"BlueSwitch", "flit_post_blue", {"Flit Post"}},
        MissingCase{"OrangeSwitch", "flit_post_orange", {"Flit Post", "Move orange's goal"}},
        MissingCase{"RenderSwitch", "flit_post_render", kTeamSwitches},
        MissingCase{"LineColour", "flit_post_line_color", With(kTeamSwitches, {"Show new goals"})},
        MissingCase{"None", "",
                    With(kTeamSwitches, {"Show new goals", "Line Color",
                                         settings_credits::kCommissionedBy,
                                         settings_credits::kCommissionerChannel,
                                         settings_credits::kAuthorContact})}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return info.param.name; });

}  // namespace
