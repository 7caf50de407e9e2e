// The outline a game must draw, from the simulator's own geometry. Fixture: the camera that checks
// the +Y wall of a 5015 back wall stands 5000 units in front of it at height 1022, 90° across a
// 1920 × 1080 canvas: 960 px per unit of offset / depth, so at the wall 0.192 px per world unit.
// Facing +Y, the camera's right is -X: a goal's high-X side shows on the left.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "model/ExpectedOutline.h"
#include "checks/OutlineJudge.h"

namespace {

constexpr Vector2 kOutlineCanvas{1920, 1080};
constexpr float kPixelsPerUnit = 960.0f / 5000.0f;
constexpr float kPixel = 0.01f;

sim::OutlineSettings Settings(int numSlices, int lineWidth) {
    sim::OutlineSettings settings;
    settings.render = true;
    settings.backWall = 5015;
    settings.numSlices = numSlices;
    settings.lineWidth = lineWidth;
    settings.color = {255.0f, 212.0f, 0.0f, 255.0f};
    return settings;
}

std::vector<sim::ExpectedLine> Centred(const sim::OutlineSettings& settings, int end = 1) {
    return sim::ExpectedOutline({end, 0, 1022}, settings, sim::WallCamera(end, settings.backWall), kOutlineCanvas);
}

TEST(ExpectedOutlineTest, SidesRunRoundTheRectangleInDrawingOrder) {
    const std::vector<sim::ExpectedLine> lines = Centred(Settings(10, 4));
    ASSERT_EQ(lines.size(), 13u);
    const float left = 960.0f - 893.0f * kPixelsPerUnit, right = 960.0f + 893.0f * kPixelsPerUnit;
    const float top = 540.0f - 321.0f * kPixelsPerUnit, bottom = 540.0f + 321.0f * kPixelsPerUnit;
    // Top from the low-X corner (on the right) to the high-X one, the high-X side down, the bottom
    // back, the low-X side up.
    const float corners[5][2] = {{right, top}, {left, top}, {left, bottom}, {right, bottom}, {right, top}};
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE(side);
        EXPECT_NEAR(lines[side].start.X, corners[side][0], kPixel);
        EXPECT_NEAR(lines[side].start.Y, corners[side][1], kPixel);
        EXPECT_NEAR(lines[side].stop.X, corners[side + 1][0], kPixel);
        EXPECT_NEAR(lines[side].stop.Y, corners[side + 1][1], kPixel);
    }
    EXPECT_EQ(lines[0].part, sim::OutlinePart::TopSide);
    EXPECT_EQ(lines[3].part, sim::OutlinePart::LowXSide);
}

TEST(ExpectedOutlineTest, WidthIsTheLineWidthInWorldUnitsSeenAtTheWallAndColourPassesThrough) {
    for (const sim::ExpectedLine& line : Centred(Settings(10, 4))) {
        EXPECT_NEAR(line.width, 4.0f * kPixelsPerUnit, 1e-4f);
        EXPECT_EQ(line.color, (LinearColor{255.0f, 212.0f, 0.0f, 255.0f}));
    }
    for (const sim::ExpectedLine& line : Centred(Settings(10, 0))) EXPECT_EQ(line.width, 0.0f);
}

struct SliceCase {
    std::string name;
    int numSlices;
    int sliceLines;
};

std::ostream& operator<<(std::ostream& out, const SliceCase& c) { return out << c.name; }

class ExpectedSlicesTest : public testing::TestWithParam<SliceCase> {};

TEST_P(ExpectedSlicesTest, SliceLinesDivideTheGoalIntoEqualBandsFromTheBottomUp) {
    const SliceCase& c = GetParam();
    const std::vector<sim::ExpectedLine> lines = Centred(Settings(c.numSlices, 4));
    ASSERT_EQ(lines.size(), 4u + static_cast<size_t>(c.sliceLines));
    const float bottom = 540.0f + 321.0f * kPixelsPerUnit;
    for (int slice = 1; slice <= c.sliceLines; ++slice) {
        SCOPED_TRACE(slice);
        const sim::ExpectedLine& line = lines[3 + static_cast<size_t>(slice)];
        EXPECT_EQ(line.part, sim::OutlinePart::Slice);
        EXPECT_EQ(line.slice, slice);
        const float y = bottom - 642.0f * kPixelsPerUnit * static_cast<float>(slice) / static_cast<float>(c.numSlices);
        EXPECT_NEAR(line.start.Y, y, kPixel);
        EXPECT_NEAR(line.stop.Y, y, kPixel);
        // From the low-X side (right on screen) to the high-X side.
        EXPECT_GT(line.start.X, line.stop.X);
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, ExpectedSlicesTest,
                         testing::Values(SliceCase{"TenBandsNineLines", 10, 9}, SliceCase{"TwoBandsOneLine", 2, 1},
                                         SliceCase{"OneBandNoLine", 1, 0}, SliceCase{"ZeroNoLine", 0, 0},
                                         SliceCase{"NegativeNoLine", -3, 0}),
                         [](const testing::TestParamInfo<SliceCase>& info) { return info.param.name; });

TEST(ExpectedOutlineTest, BlueGoalLiesOnTheNegativeWallSeenFromItsOwnCamera) {
    // Facing -Y the camera's right is +X: the low-X corner starts the top side on the left.
    const std::vector<sim::ExpectedLine> lines = Centred(Settings(10, 4), -1);
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0].end, -1);
    EXPECT_NEAR(lines[0].start.X, 960.0f - 893.0f * kPixelsPerUnit, kPixel);
}

TEST(ExpectedOutlineTest, OtherWallBehindTheCameraShowsNothing) {
    const sim::OutlineSettings settings = Settings(10, 4);
    EXPECT_TRUE(sim::ExpectedOutline({-1, 0, 1022}, settings, sim::WallCamera(1, 5015), kOutlineCanvas).empty());
}

TEST(ExpectedOutlineTest, GoalReachingPastTheViewIsCutAtItsEdgeAndKeepsItsUncutWidth) {
    // X from 4607 to 6393, the view ends at X = 5000 (screen x 0).
    const sim::OutlineSettings settings = Settings(10, 4);
    const std::vector<sim::ExpectedLine> lines =
        sim::ExpectedOutline({1, 5500, 1022}, settings, sim::WallCamera(1, 5015), kOutlineCanvas);
    // The high-X side lies wholly out of view.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[1].part, sim::OutlinePart::BottomSide);
    const sim::ExpectedLine& top = lines[0];
    EXPECT_NEAR(top.start.X, 960.0f - 4607.0f * kPixelsPerUnit, kPixel);
    EXPECT_NEAR(top.stop.X, 0.0f, 0.05f);
    EXPECT_NEAR(top.width, 4.0f * kPixelsPerUnit, 1e-4f);
}

}  // namespace
