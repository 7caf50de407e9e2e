// The width allowance of the simulator's outline check (ExpectedLine::widthTolerance), held against
// the plugin's own drawing: for every camera the plugin's single-precision width lies within the
// allowance derived for its line, and facing a wall the allowance stays far below what a line width
// one unit off would move. Cameras: named ones (square on to the wall; a line whose first end lies
// two units in front of the camera and 713 focal lengths beside it, the geometry of the false alarm
// the fixed shares gave) and a seeded sweep of cameras anywhere before the wall.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Flitpost/ModuleState.h"
#include "Overlay/CameraRotation.h"
#include "Overlay/GoalOutline.h"
#include "Overlay/ViewFrustum.h"
#include "OverlayTestSupport.h"
#include "model/ExpectedOutline.h"

namespace {

constexpr int kBackWall = 5015;
constexpr Vector2 kCanvas{1920, 1080};

struct Outlines {
    std::vector<host::DrawnLine> drawn;        // by the plugin
    std::vector<sim::ExpectedLine> expected;  // by the simulator's rules
};

Outlines DrawBoth(const host::CameraPose& pose, int spotX, int spotZ, int lineWidth) {
    const int savedSlices = plugin_state::numSlices, savedWidth = plugin_state::lineWidth;
    plugin_state::numSlices = 10;
    plugin_state::lineWidth = lineWidth;
    host::View view;
    view.SetCamera(pose);
    view.SetCanvasSize(kCanvas);
    Outlines outlines;
    {
        host::ScopedFrame frame(view);
        CanvasWrapper canvas = frame.canvas();
        const ViewFrustum frustum =
            BuildViewFrustum(canvas, RotatorToQuaternion(pose.rotation), pose.location, pose.fovDegrees, kNear, kFar);
        DrawGoalOutline(canvas, CameraWrapper(view.CameraHandle()), frustum, static_cast<float>(spotX),
                        static_cast<float>(spotZ), static_cast<float>(kBackWall));
        outlines.drawn = frame.record().lines;
    }
    plugin_state::numSlices = savedSlices;
    plugin_state::lineWidth = savedWidth;
    sim::OutlineSettings settings;
    settings.render = true;
    settings.backWall = kBackWall;
    settings.numSlices = 10;
    settings.lineWidth = lineWidth;
    outlines.expected = sim::ExpectedOutline({1, spotX, spotZ}, settings, pose, kCanvas);
    return outlines;
}

::testing::AssertionResult WidthsWithinAllowance(const Outlines& outlines) {
    if (outlines.drawn.size() != outlines.expected.size())
        return ::testing::AssertionFailure() << outlines.drawn.size() << " lines drawn, " << outlines.expected.size()
                                             << " expected";
    for (size_t i = 0; i < outlines.drawn.size(); ++i) {
        const float drawn = outlines.drawn[i].width;
        const sim::ExpectedLine& line = outlines.expected[i];
        const bool within = std::fabs(drawn - line.width) <= line.widthTolerance ||
                            (line.otherWidth > 0.0f && std::fabs(drawn - line.otherWidth) <= line.widthTolerance);
        if (!within)
            return ::testing::AssertionFailure() << "line " << i << " drawn " << drawn << " px wide, expected "
                                                 << line.width << " within " << line.widthTolerance;
    }
    return ::testing::AssertionSuccess();
}

struct CameraCase {
    const char* name;
    host::CameraPose pose;
    int lineWidth;
    // The largest allowance as a share of the width; 0: not bounded here.
    double largestShare;
};

void PrintTo(const CameraCase& c, std::ostream* out) { *out << c.name; }

class WidthAllowanceTest : public ::testing::TestWithParam<CameraCase> {};

TEST_P(WidthAllowanceTest, PluginsWidthsLieWithinTheirAllowance) {
    const CameraCase& c = GetParam();
    const Outlines outlines = DrawBoth(c.pose, 0, 1000, c.lineWidth);
    ASSERT_FALSE(outlines.expected.empty());
    EXPECT_TRUE(WidthsWithinAllowance(outlines));
    if (c.largestShare > 0.0) {
        for (const sim::ExpectedLine& line : outlines.expected) {
            EXPECT_LE(line.widthTolerance, c.largestShare * line.width);
        }
    }
}

// Square on: the goal centred on X 0, Z 1000 of the +Y wall, from 1920 units in front. Beside the
// camera: facing +X two units before the top side's first end (X -893) and 1426 units to its left,
// so that end lies 713 focal lengths off the view's axis and the line runs into the view.
INSTANTIATE_TEST_SUITE_P(
    Cameras, WidthAllowanceTest,
    ::testing::Values(
        CameraCase{"SquareOnTheWall", {{0, kBackWall - 1920, 1000}, {0, 16384, 0}, 90.0f}, 4, 1e-4},
        CameraCase{"SquareOnWidestLines", {{0, kBackWall - 1920, 1000}, {0, 16384, 0}, 90.0f}, 12, 1e-4},
        CameraCase{"FirstEndBesideTheCamera", {{-895, kBackWall - 1426, 1321}, {0, 0, 0}, 90.0f}, 4, 0.0}),
    [](const ::testing::TestParamInfo<CameraCase>& info) { return info.param.name; });

// Cameras anywhere before the wall, turned towards it more or less, any field of view: every line
// both sides agree on is within its allowance.
TEST(WidthAllowanceSweepTest, AnyCameraBeforeTheWall) {
    std::mt19937 engine(20261218);
    auto whole = [&engine](int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); };
    int compared = 0;
    for (int pose = 0; pose < 400; ++pose) {
        host::CameraPose camera;
        // Close to the wall half the time, where units are many pixels.
        const int distance = whole(0, 1) == 0 ? whole(1, 300) : whole(300, 9000);
        camera.location = {static_cast<float>(whole(-4000, 4000)), static_cast<float>(kBackWall - distance),
                           static_cast<float>(whole(20, 2000))};
        camera.rotation = {whole(-9000, 9000), 16384 + whole(-14000, 14000), whole(0, 3) == 0 ? whole(-8000, 8000) : 0};
        camera.fovDegrees = static_cast<float>(whole(60, 110));
        const Outlines outlines = DrawBoth(camera, whole(-2051, 2051), whole(321, 1709), whole(1, 12));
        // A line the view's edge cuts within the rules' threshold may be drawn or not: compare
        // where both drew the same lines.
        if (outlines.drawn.size() != outlines.expected.size()) continue;
        compared += static_cast<int>(outlines.drawn.size());
        EXPECT_TRUE(WidthsWithinAllowance(outlines)) << "camera " << pose;
    }
    EXPECT_GT(compared, 1000);
}

}  // namespace
