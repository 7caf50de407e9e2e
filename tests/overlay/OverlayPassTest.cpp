// The per-frame draw pass: a Flitpost object compiled into the test, loaded into a stand-in host
// with a local match, rendered through Host::RenderFrame. The goal switches and spots are set
// directly, as received goal-sync messages would set them.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Flitpost/Flitpost.h"
#include "Flitpost/ModuleState.h"
#include "support/InProcessFlitpost.h"
#include "OverlayTestSupport.h"
#include "host/Host.h"
#include "support/TempFolder.h"

namespace {

constexpr LinearColor kOrangeLines{255, 128, 0, 255};
// From the side of the field, far out along -X, both back walls (Y = -5015 and 5015) are in view.
constexpr host::CameraPose kSideView{{-9000, 0, 1000}, {0, 0, 0}, 110.0f};
// 1920 units in front of the positive-Y back wall, looking square at it: half a pixel per unit.
constexpr host::CameraPose kFacingOrange{{0, 5015 - 1920, 1000}, {0, 16384, 0}, 90.0f};

class OverlayPassTest : public ::testing::Test {
protected:
    OverlayPassTest() {
        game.world().StartLocalMatch();
        game.view().SetCamera(kSideView);
        plugin_state::backWallLocation = 5015;
        plugin_state::renderGoals = true;
        plugin_state::numSlices = 10;
        plugin_state::lineWidth = 4;
        plugin_state::lineColor = kOrangeLines;
        plugin_state::blueGoalEnabled = false;
        plugin_state::orangeGoalEnabled = false;
        plugin_state::blueGoalLocation = {-1500, 5015, 500};
        plugin_state::orangeGoalLocation = {1200, 5015, 1500};
    }
    // The world lines of one goal's outline: edges, then slices, as the outline draws them.
    static std::vector<std::pair<Vector, Vector>> OutlineOf(float x, float z, float wallY,
                                                            int slices) {
        const float x0 = x - 893, x1 = x + 893, top = z + 321, bottom = z - 321;
        std::vector<std::pair<Vector, Vector>> lines = {
            {{x0, wallY, top}, {x1, wallY, top}},
            {{x1, wallY, top}, {x1, wallY, bottom}},
            {{x1, wallY, bottom}, {x0, wallY, bottom}},
            {{x0, wallY, bottom}, {x0, wallY, top}},
        };
        for (int k = 1; k < slices; ++k) {
            const float height =
                bottom + 642.0f * static_cast<float>(k) / static_cast<float>(slices);
            lines.push_back({{x0, wallY, height}, {x1, wallY, height}});
        }
        return lines;
    }

    void ExpectDrawn(const std::vector<host::DrawnLine>& drawn, size_t first,
                     const std::vector<std::pair<Vector, Vector>>& expected, const char* what) {
        ASSERT_GE(drawn.size(), first + expected.size()) << what;
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_TRUE(
                ScreenNear(drawn[first + i].start, game.view().Project(expected[i].first), 0.01f))
                << what << " line " << i << " start";
            EXPECT_TRUE(
                ScreenNear(drawn[first + i].end, game.view().Project(expected[i].second), 0.01f))
                << what << " line " << i << " end";
        }
    }

    SavedModuleState saved;
    TempFolder folder{"overlay"};
    host::Host game{{folder.path(), "overlay"}};
    InProcessFlitpost plugin{game, true};
};

// ---- Passes that stop before drawing --------------------------------------------------------

struct StopCase {
    std::string name;
    friend void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }
    void (*arrange)(host::Host&);
    int cameraLookups;
};

class PassStopsTest : public OverlayPassTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(PassStopsTest, NothingDrawnAndNoColourSet) {
    plugin_state::blueGoalEnabled = true;
    plugin_state::orangeGoalEnabled = true;
    GetParam().arrange(game);

    const host::FrameRecord& frame = game.RenderFrame();

    EXPECT_TRUE(frame.colorsSet.empty());
    EXPECT_TRUE(frame.lines.empty());
    EXPECT_EQ(game.view().CameraLookups(), GetParam().cameraLookups);
}

INSTANTIATE_TEST_SUITE_P(
    MissingPrerequisites, PassStopsTest,
    ::testing::Values(
        // The overlay switched off: not even the camera is asked for.
        StopCase{"RenderOff", [](host::Host&) { plugin_state::renderGoals = false; }, 0},
        StopCase{"NoMatch", [](host::Host& g) { g.world().EndMatch(); }, 0},
        StopCase{"ShowingAReplay", [](host::Host& g) { g.world().SetInReplay(true); }, 0},
        StopCase{"NoCamera", [](host::Host& g) { g.view().RemoveCamera(); }, 1}),
    [](const auto& info) { return info.param.name; });

TEST_F(OverlayPassTest, BothSwitchesOffSetsTheColourAndDrawsNothing) {
    const host::FrameRecord& frame = game.RenderFrame();
    EXPECT_EQ(frame.colorsSet, (std::vector<LinearColor>{kOrangeLines}));
    EXPECT_TRUE(frame.lines.empty());
}

// ---- Passes that draw -----------------------------------------------------------------------

TEST_F(OverlayPassTest, BlueOnItsWallFirstThenOrangeEachCentredOnItsSpot) {
    plugin_state::blueGoalEnabled = true;
    plugin_state::orangeGoalEnabled = true;
    // A spot's Y plays no part: each end's sign and the back wall place the goal.
    plugin_state::blueGoalLocation.Y = 12345;
    plugin_state::orangeGoalLocation.Y = -777;

    const host::FrameRecord& frame = game.RenderFrame();

    ASSERT_EQ(frame.lines.size(), 26u);
    ExpectDrawn(frame.lines, 0, OutlineOf(-1500, 500, -5015, 10), "blue");
    ExpectDrawn(frame.lines, 13, OutlineOf(1200, 1500, 5015, 10), "orange");
    EXPECT_EQ(frame.colorsSet, (std::vector<LinearColor>{kOrangeLines}));
    for (const host::DrawnLine& line : frame.lines) EXPECT_EQ(line.color, kOrangeLines);
}

TEST_F(OverlayPassTest, BackWallSettingMovesBothGoals) {
    plugin_state::blueGoalEnabled = true;
    plugin_state::orangeGoalEnabled = true;
    plugin_state::backWallLocation = 4000;
    const host::FrameRecord& frame = game.RenderFrame();
    ASSERT_EQ(frame.lines.size(), 26u);
    ExpectDrawn(frame.lines, 0, OutlineOf(-1500, 500, -4000, 10), "blue");
    ExpectDrawn(frame.lines, 13, OutlineOf(1200, 1500, 4000, 10), "orange");
}

// The back wall is a free setting: at its extremes the walls lie beyond the far plane, and the
// blue wall's negation must not overflow.
class ExtremeBackWallTest : public OverlayPassTest,
                            public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(ExtremeBackWallTest, GoalsOutOfReachDrawNothing) {
    plugin_state::blueGoalEnabled = true;
    plugin_state::orangeGoalEnabled = true;
    plugin_state::backWallLocation = GetParam();
    const host::FrameRecord& frame = game.RenderFrame();
    EXPECT_EQ(frame.colorsSet.size(), 1u);
    EXPECT_TRUE(frame.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Limits, ExtremeBackWallTest, ::testing::Values(INT32_MIN, INT32_MAX),
                         [](const auto& info) { return info.param < 0 ? "Lowest" : "Highest"; });

// The whole way a player sees it: settings typed into the console, the frame rendered by the
// host, the recorded lines where the goal's corners project.
TEST_F(OverlayPassTest, SwitchedOnGoalIsDrawnWhereItsCornersProject) {
    plugin_state::renderGoals = false;
    game.console().Execute("flit_post_render 1");
    game.console().Execute("flit_post_num_slices 3");
    game.console().Execute("flit_post_line_width 4");
    game.console().Execute("flit_post_line_color \"#FF8000FF\"");
    game.view().SetCamera(kFacingOrange);
    plugin_state::orangeGoalEnabled = true;
    plugin_state::orangeGoalLocation = {0, 5015, 1000};

    const host::FrameRecord& frame = game.RenderFrame();

    ASSERT_EQ(frame.lines.size(), 6u);
    const Vector2F topLeft = game.view().Project({-893, 5015, 1321});
    const Vector2F topRight = game.view().Project({893, 5015, 1321});
    const Vector2F bottomRight = game.view().Project({893, 5015, 679});
    const Vector2F bottomLeft = game.view().Project({-893, 5015, 679});
    EXPECT_TRUE(ScreenNear(frame.lines[0].start, topLeft, 0.01f));
    EXPECT_TRUE(ScreenNear(frame.lines[0].end, topRight, 0.01f));
    EXPECT_TRUE(ScreenNear(frame.lines[1].end, bottomRight, 0.01f));
    EXPECT_TRUE(ScreenNear(frame.lines[2].end, bottomLeft, 0.01f));
    EXPECT_TRUE(ScreenNear(frame.lines[3].end, topLeft, 0.01f));
    // Square on, 1920 units away: 1786 x 642 units make 893 x 321 pixels around the centre.
    EXPECT_TRUE(ScreenNear(topLeft, {960 + 446.5f, 540 - 160.5f}, 0.01f));
    for (const host::DrawnLine& line : frame.lines) {
        EXPECT_EQ(line.color, (LinearColor{255, 128, 0, 255}));
        EXPECT_TRUE(line.widthGiven);
        EXPECT_NEAR(line.width, 2.0f, 1e-4f);  // 4 units at half a pixel each
    }
}

TEST_F(OverlayPassTest, HugeSliceCountDrawsAtMostOneBandPerUnitAndKeepsTheSetting) {
    game.view().SetCamera(kFacingOrange);
    plugin_state::orangeGoalEnabled = true;
    plugin_state::orangeGoalLocation = {0, 5015, 1000};
    game.console().Execute("flit_post_num_slices 2000000000");

    const host::FrameRecord& frame = game.RenderFrame();

    EXPECT_EQ(frame.lines.size(), 4u + 641u);
    EXPECT_EQ(plugin_state::numSlices, 2000000000);
    ASSERT_NE(game.cvars().Find("flit_post_num_slices"), nullptr);
    EXPECT_EQ(game.cvars().Find("flit_post_num_slices")->text(), "2000000000");
}

}  // namespace
