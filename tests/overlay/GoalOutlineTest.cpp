// One goal outline drawn through the recording canvas, by a camera 1920 units in front of the
// positive-Y back wall (Y = 5015) looking square at it: every wall point is at depth 1920, where
// one world unit is half a pixel.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Flitpost/ModuleState.h"
#include "Overlay/GoalOutline.h"
#include "Overlay/ViewFrustum.h"
#include "OverlayTestSupport.h"

namespace {

constexpr float kWallY = 5015.0f;
// The goal centred on X 0, Z 1000: x0 = -893, x1 = 893, bottom 679, top 1321.
constexpr float kSpotX = 0.0f;
constexpr float kSpotZ = 1000.0f;

// Sets the two settings the outline reads, and puts them back afterwards.
class OutlineSettings {
public:
    OutlineSettings(int slices, int width)
        : savedSlices_(plugin_state::numSlices), savedWidth_(plugin_state::lineWidth) {
        plugin_state::numSlices = slices;
        plugin_state::lineWidth = width;
    }
    ~OutlineSettings() {
        plugin_state::numSlices = savedSlices_;
        plugin_state::lineWidth = savedWidth_;
    }
    OutlineSettings(const OutlineSettings&) = delete;
    OutlineSettings& operator=(const OutlineSettings&) = delete;

private:
    int savedSlices_;
    int savedWidth_;
};

class OutlineDrawing {
public:
    explicit OutlineDrawing(const host::CameraPose& pose = kSquareOn) : pose_(pose) {
        view_.SetCamera(pose);
        view_.SetCanvasSize({1920, 1080});
    }

    std::vector<host::DrawnLine> Draw(float x = kSpotX, float z = kSpotZ, float wallY = kWallY) {
        host::ScopedFrame frame(view_);
        CanvasWrapper canvas = frame.canvas();
        const ViewFrustum frustum = BuildViewFrustum(canvas, RotatorToQuaternion(pose_.rotation),
                                                     pose_.location, pose_.fovDegrees, kNear, kFar);
        DrawGoalOutline(canvas, CameraWrapper(view_.CameraHandle()), frustum, x, z, wallY);
        return frame.record().lines;
    }
    Vector2F Project(float x, float z, float wallY = kWallY) const {
        return view_.Project({x, wallY, z});
    }
    double DepthOf(const Vector& point) const {
        return host::PinholeProjection(pose_, {1920, 1080}).Depth(point);
    }

    static constexpr host::CameraPose kSquareOn{{0, kWallY - 1920, 1000}, {0, 16384, 0}, 90.0f};

private:
    host::CameraPose pose_;
    host::View view_;
};

::testing::AssertionResult DrawnBetween(const host::DrawnLine& line, Vector2F start, Vector2F end) {
    ::testing::AssertionResult startNear = ScreenNear(line.start, start, 1e-2f);
    if (!startNear) return startNear << " (start)";
    ::testing::AssertionResult endNear = ScreenNear(line.end, end, 1e-2f);
    if (!endNear) return endNear << " (end)";
    return ::testing::AssertionSuccess();
}

TEST(GoalOutlineTest, FourEdgesInOrderThenNineSlicesFromTheBottomUp) {
    const OutlineSettings settings(10, 4);
    OutlineDrawing drawing;
    const std::vector<host::DrawnLine> lines = drawing.Draw();

    ASSERT_EQ(lines.size(), 13u);
    EXPECT_TRUE(DrawnBetween(lines[0], drawing.Project(-893, 1321), drawing.Project(893, 1321)))
        << "top edge, x0 to x1";
    EXPECT_TRUE(DrawnBetween(lines[1], drawing.Project(893, 1321), drawing.Project(893, 679)))
        << "x1 side, downward";
    EXPECT_TRUE(DrawnBetween(lines[2], drawing.Project(893, 679), drawing.Project(-893, 679)))
        << "bottom edge, back to x0";
    EXPECT_TRUE(DrawnBetween(lines[3], drawing.Project(-893, 679), drawing.Project(-893, 1321)))
        << "x0 side, upward";
    for (int k = 1; k <= 9; ++k) {
        const float z = 679.0f + 64.2f * static_cast<float>(k);
        EXPECT_TRUE(DrawnBetween(lines[3 + k], drawing.Project(-893, z), drawing.Project(893, z)))
            << "slice " << k << " at z " << z;
    }
}

TEST(GoalOutlineTest, FollowsTheSpotAndTheWall) {
    const OutlineSettings settings(1, 4);
    OutlineDrawing drawing;
    // Spot X 300, Z 800: corners at X -593 and 1193, Z 479 and 1121.
    const std::vector<host::DrawnLine> lines = drawing.Draw(300.0f, 800.0f, kWallY);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(DrawnBetween(lines[0], drawing.Project(-593, 1121), drawing.Project(1193, 1121)));
    EXPECT_TRUE(DrawnBetween(lines[2], drawing.Project(1193, 479), drawing.Project(-593, 479)));
    // The same spot on a wall 100 units nearer.
    const float nearerWall = kWallY - 100.0f;
    const std::vector<host::DrawnLine> nearer = drawing.Draw(300.0f, 800.0f, nearerWall);
    ASSERT_EQ(nearer.size(), 4u);
    EXPECT_TRUE(DrawnBetween(nearer[0], drawing.Project(-593, 1121, nearerWall),
                             drawing.Project(1193, 1121, nearerWall)));
}

struct SliceCase {
    std::string name;
    friend void PrintTo(const SliceCase& c, std::ostream* out) { *out << c.name; }
    int numSlices;
    size_t lines;
};

class SliceCountTest : public ::testing::TestWithParam<SliceCase> {};

TEST_P(SliceCountTest, EdgesPlusOneLineLessThanTheBandsDrawn) {
    const SliceCase& c = GetParam();
    const OutlineSettings settings(c.numSlices, 4);
    OutlineDrawing drawing;
    EXPECT_EQ(drawing.Draw().size(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, SliceCountTest,
    ::testing::Values(SliceCase{"Ten", 10, 13}, SliceCase{"Two", 2, 5}, SliceCase{"One", 1, 4},
                      SliceCase{"Zero", 0, 4}, SliceCase{"Negative", -3, 4},
                      SliceCase{"LowestInteger", INT_MIN, 4},
                      // Never more bands than world units of height: 642 bands, 641 slices.
                      SliceCase{"AtTheCap", 642, 645}, SliceCase{"JustAboveTheCap", 643, 645},
                      SliceCase{"TwoBillion", 2000000000, 645},
                      SliceCase{"HighestInteger", INT_MAX, 645}),
    [](const auto& info) { return info.param.name; });

TEST(GoalOutlineTest, CappedSlicesAreOneUnitApartFromBottomToTop) {
    const OutlineSettings settings(2000000000, 4);
    OutlineDrawing drawing;
    const std::vector<host::DrawnLine> lines = drawing.Draw();
    ASSERT_EQ(lines.size(), 645u);
    EXPECT_TRUE(DrawnBetween(lines[4], drawing.Project(-893, 680), drawing.Project(893, 680)));
    EXPECT_TRUE(DrawnBetween(lines[644], drawing.Project(-893, 1320), drawing.Project(893, 1320)));
}

// Each slice's height is the one before plus the step, in single precision, not the bottom plus
// k steps: the two differ in the last bits, and the lines sit where the added-up heights put them.
// A camera 100 units from the wall with a 10 degree view magnifies about 110 pixels per unit, so
// the difference shows on screen; it looks at the fourth slice of seven of a goal at Z 777.7.
TEST(GoalOutlineTest, SliceHeightsAreAddedUpStepByStep) {
    constexpr float kZ = 777.7f;
    constexpr int kSlices = 7;
    const float bottom = kZ - 321.0f;
    const float step = ((kZ + 321.0f) - bottom) / static_cast<float>(kSlices);
    float addedUp = bottom + step;
    for (int k = 1; k < 4; ++k) addedUp = addedUp + step;
    const float recomputed = bottom + 4.0f * step;
    const host::CameraPose closeUp{{0, kWallY - 100, addedUp}, {0, 16384, 0}, 10.0f};
    const OutlineSettings settings(kSlices, 4);
    OutlineDrawing drawing(closeUp);
    ASSERT_NE(drawing.Project(0, addedUp).Y, drawing.Project(0, recomputed).Y)
        << "the fixture must tell the two heights apart";

    const std::vector<host::DrawnLine> lines = drawing.Draw(0.0f, kZ);
    ASSERT_EQ(lines.size(), 1u) << "only the fourth slice is in view";
    EXPECT_EQ(lines[0].start.Y, drawing.Project(0, addedUp).Y);
    EXPECT_EQ(lines[0].end.Y, drawing.Project(0, addedUp).Y);
}

struct OutlineWidthCase {
    std::string name;
    friend void PrintTo(const OutlineWidthCase& c, std::ostream* out) { *out << c.name; }
    int lineWidth;
    bool widthGiven;
    float width;
};

class OutlineWidthTest : public ::testing::TestWithParam<OutlineWidthCase> {};

// Square on at depth 1920 the scale is exactly 0.5 pixels per unit, so a lineWidth of 2 gives
// exactly 1.0 and the two-point DrawLine.
TEST_P(OutlineWidthTest, WidthIsLineWidthUnitsSeenAtTheStart) {
    const OutlineWidthCase& c = GetParam();
    const OutlineSettings settings(10, c.lineWidth);
    OutlineDrawing drawing;
    const std::vector<host::DrawnLine> lines = drawing.Draw();
    ASSERT_EQ(lines.size(), 13u);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].widthGiven, c.widthGiven) << "line " << i;
        EXPECT_EQ(lines[i].width, c.width) << "line " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(LineWidths, OutlineWidthTest,
                         ::testing::Values(OutlineWidthCase{"ExactlyOnePixel", 2, false, 1.0f},
                                           OutlineWidthCase{"TwoPixels", 4, true, 2.0f},
                                           OutlineWidthCase{"Zero", 0, true, 0.0f},
                                           OutlineWidthCase{"Negative", -2, true, -1.0f}),
                         [](const auto& info) { return info.param.name; });

// Looking at the wall at a slant, the x1 side is out of view and farther than the x0 side. The
// bottom edge starts there and is cut to the view, but keeps the (thinner) width seen at its own
// start.
TEST(GoalOutlineTest, WidthIsNotRecomputedWhereTheClipperMovesTheStart) {
    const OutlineSettings settings(1, 10);
    const host::CameraPose slanted{{-1400, kWallY - 1200, 1000}, {0, 16384 - 3000, 0}, 90.0f};
    OutlineDrawing drawing(slanted);
    const std::vector<host::DrawnLine> lines = drawing.Draw();

    // The x1 side itself lies outside: top edge, bottom edge and x0 side remain.
    ASSERT_EQ(lines.size(), 3u);
    const Vector bottomStart{893, kWallY, 679};
    const host::DrawnLine& bottom = lines[1];
    const Vector2F unclippedStart = drawing.Project(893, 679);
    EXPECT_GT(std::abs(bottom.start.X - unclippedStart.X), 10.0f) << "the start was cut";
    const double expected = 10.0 * 960.0 / drawing.DepthOf(bottomStart);
    EXPECT_NEAR(bottom.width, expected, expected * 1e-4);
    // The x0 side, nearer, is thicker.
    const double x0Side = 10.0 * 960.0 / drawing.DepthOf({-893, kWallY, 679});
    EXPECT_NEAR(lines[2].width, x0Side, x0Side * 1e-4);
    EXPECT_GT(lines[2].width, bottom.width * 1.2f);
}

}  // namespace
