// What onLoad registers with the host, seen from the host after a normal plugin load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestGame.h"

namespace {

struct ExpectedSetting {
    std::string name;
    std::string defaultValue;
    std::string description;
    host::CVarBound min;
    host::CVarBound max;
};

TEST(LoadSequenceTest, RegistersTheSevenSettingsInOrderWithDefaultsDescriptionsAndBounds) {
    TestGame game("load");
    ASSERT_TRUE(game.LoadFlitpost());
    const std::vector<ExpectedSetting> expected = {
        {"flit_post_back", "5015", "back wall location", {false, 0}, {false, 0}},
        {"flit_post_render", "0", "whether to display the goal's new location", {false, 0}, {false, 0}},
        {"flit_post_num_slices", "10", "number of slices", {false, 0}, {false, 0}},
        {"flit_post_line_width", "4", "line width", {false, 0}, {false, 0}},
        {"flit_post_line_color", "#000000FF", "line color", {false, 0}, {false, 0}},
        {"flit_post_blue", "0", "makes the blue team have random goal location", {true, 0}, {true, 1}},
        {"flit_post_orange", "0", "makes the orange team have random goal location", {true, 0}, {true, 1}},
    };
    // The host may hold variables of its own, so only names starting with the plugin's prefix are
    // kept, in the order All() lists them.
    std::vector<host::CVar*> registered;
    for (host::CVar* var : game.host().cvars().All())
        if (var->name().rfind("flit_post_", 0) == 0) registered.push_back(var);
    // Must stop the test on a mismatch, because the loop indexes both lists by the same position.
    ASSERT_EQ(registered.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const host::CVar& var = *registered[i];
        EXPECT_EQ(var.name(), expected[i].name);
        EXPECT_EQ(var.defaultValue(), expected[i].defaultValue);
        // On a fresh host the current text equals the default, so loading has changed no setting.
        EXPECT_EQ(var.text(), expected[i].defaultValue);
        EXPECT_EQ(var.description(), expected[i].description);
        EXPECT_EQ(var.min().enabled, expected[i].min.enabled);
        // The number is compared even where the bound is off, so a disabled bound has to carry 0.
        EXPECT_EQ(var.min().value, expected[i].min.value);
        EXPECT_EQ(var.max().enabled, expected[i].max.enabled);
        EXPECT_EQ(var.max().value, expected[i].max.value);
        EXPECT_TRUE(var.searchable());
        EXPECT_TRUE(var.saved());
    }
}

TEST(LoadSequenceTest, HooksTheKickoffAndCarInputEventsAndOneDrawCallback) {
    TestGame game("hooks");
    ASSERT_TRUE(game.LoadFlitpost());
    auto& hooks = game.host().hooks();
    // Exactly one hook each: a second registration would make the plugin's handler run twice for
    // every event.
    EXPECT_EQ(hooks.CountFor("Function GameEvent_Soccar_TA.Countdown.BeginState"), 1u);
    EXPECT_EQ(hooks.CountFor("Function TAGame.Car_TA.SetVehicleInput"), 1u);
    EXPECT_EQ(game.host().DrawableCount(), 1u);
}

TEST(LoadSequenceTest, SettingsSurviveAHostRestart) {
    TestGame game("restart");
    ASSERT_TRUE(game.LoadFlitpost());
    // All three values differ from the registered defaults, so falling back to a default after the
    // restart cannot pass for a restored value.
    game.Set("flit_post_render", "1");
    game.Set("flit_post_line_color", "#FF8000FF");
    game.Set("flit_post_back", "5100");
    game.Restart();
    // The test does not load the plugin again itself; the restart has to bring it back before the
    // settings can be checked.
    ASSERT_TRUE(game.host().plugins().IsLoaded("Flitpost"));
    EXPECT_EQ(game.Var("flit_post_render")->text(), "1");
    EXPECT_EQ(game.Var("flit_post_line_color")->text(), "#FF8000FF");
    EXPECT_EQ(game.Var("flit_post_back")->text(), "5100");
    // The saved values arrive as changes after the plugin is loaded; its registered default is
    // still its own.
    EXPECT_EQ(game.Var("flit_post_back")->defaultValue(), "5015");
}

}  // namespace
