// The five mirroring settings handlers, against the plugin's module variables linked into this test.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Flitpost/Flitpost.h"
#include "testing/ModuleStateAccess.h"
#include "host/Host.h"
#include "support/InProcessFlitpost.h"
#include "support/TempFolder.h"

namespace {

// Each test sends a console command through a host game and then reads plugin_state directly, so a
// value has to travel from console text through the plugin's settings handler into the variable.
// Those variables belong to the test program and outlive each fixture, which is why SetUp resets
// them for every test.
class SettingsMirrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset before the plugin is built, so that it starts from the initial values and not from
        // what the previous test left behind.
        plugin_state::SetValues(plugin_state::kInitialValues);
        plugin = std::make_unique<InProcessFlitpost>(game, true);
    }

    // Declaration order matters: the game takes the folder's path, and destruction runs in
    // reverse, so the plugin goes before the game it refers to and the folder goes last.
    TempFolder folder{"mirror"};
    host::Host game{{folder.path(), "mirror"}};
    std::unique_ptr<InProcessFlitpost> plugin;
};

struct MirrorCase {
    const char* name;
    const char* variable;
    const char* value;
    // Captures nothing and reads the module variable when called, so it must run after the
    // command.
    std::function<bool()> mirrored;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class MirrorHandlerTest : public SettingsMirrorTest, public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(MirrorHandlerTest, ChangeReachesTheModuleVariable) {
    const MirrorCase& c = GetParam();
    game.console().Execute(std::string(c.variable) + " " + c.value);
    EXPECT_TRUE(c.mirrored());
}

// A float would round 16777217 (2^24 + 1) to 16777216, and 2147483646 to 2147483648, which no
// longer fits an int. The colour's hex pairs 33, 66, 99 and FF are 51, 102, 153 and 255.
INSTANTIATE_TEST_SUITE_P(
    Settings, MirrorHandlerTest,
    ::testing::Values(
        MirrorCase{"BackWall", "flit_post_back", "5100", [] { return plugin_state::backWallLocation == 5100; }},
        MirrorCase{"BackWallNegative", "flit_post_back", "-20", [] { return plugin_state::backWallLocation == -20; }},
        MirrorCase{"RenderOn", "flit_post_render", "1", [] { return plugin_state::renderGoals; }},
        MirrorCase{"SlicesZero", "flit_post_num_slices", "0", [] { return plugin_state::numSlices == 0; }},
        MirrorCase{"SlicesHuge", "flit_post_num_slices", "2000000000", [] { return plugin_state::numSlices == 2000000000; }},
        MirrorCase{"WidthNegative", "flit_post_line_width", "-4", [] { return plugin_state::lineWidth == -4; }},
        // Integers a float cannot hold reach the plugin unchanged.
        MirrorCase{"SlicesBeyondFloatDigits", "flit_post_num_slices", "123456789",
                   [] { return plugin_state::numSlices == 123456789; }},
        MirrorCase{"BackWallJustPastFloatDigits", "flit_post_back", "16777217",
                   [] { return plugin_state::backWallLocation == 16777217; }},
        MirrorCase{"WidthBelowTheLargest", "flit_post_line_width", "2147483646",
                   [] { return plugin_state::lineWidth == 2147483646; }},
        MirrorCase{"BackWallLowest", "flit_post_back", "-2147483648",
                   [] { return plugin_state::backWallLocation == -2147483647 - 1; }},
        MirrorCase{"Colour", "flit_post_line_color", "#336699FF",
                   [] { return plugin_state::lineColor == LinearColor{51, 102, 153, 255}; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Mirroring the default would have set the alpha to 255, so an all-zero colour shows that the
// handler stayed idle.
TEST_F(SettingsMirrorTest, RegisteringRunsNoHandler) {
    // The registered default is "#000000FF", but nothing reported a change yet.
    EXPECT_EQ(plugin_state::lineColor, (LinearColor{0, 0, 0, 0}));
    EXPECT_EQ(plugin_state::backWallLocation, 5015);
}

TEST_F(SettingsMirrorTest, TeamSwitchesDoNotChangeTheGoalStateDirectly) {
    // Both start false so that a handler writing the 1 straight through would show.
    plugin_state::blueGoalEnabled = false;
    plugin_state::orangeGoalEnabled = false;
    game.console().Execute("flit_post_blue 1");
    game.console().Execute("flit_post_orange 1");
    EXPECT_FALSE(plugin_state::blueGoalEnabled);
    EXPECT_FALSE(plugin_state::orangeGoalEnabled);
}

}  // namespace
