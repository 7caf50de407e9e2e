// The simulator's model of the view volume the overlay cuts its lines to. Fixture: the camera at
// the origin looking along +X (right is +Y, up is +Z), 90° across a 1920 × 1080 canvas, so the
// left and right planes are y = ∓x, and the near plane is x = 50.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "model/ViewVolume.h"

namespace {

const host::CameraPose kAlongX{{0.0f, 0.0f, 0.0f}, {0, 0, 0}, 90.0f};
constexpr Vector2 kCanvas{1920, 1080};

TEST(ViewVolumeTest, PlanesPointIntoTheVolumeInTheirOrder) {
    const sim::ViewVolume volume(kAlongX, kCanvas);
    // The top plane leans by atan(0.5625) from the view axis.
    EXPECT_NEAR(volume.top().normal.x, 0.4903, 1e-4);
    EXPECT_NEAR(volume.top().normal.z, -0.8716, 1e-4);
    EXPECT_NEAR(volume.top().w, 0.0, 1e-9);
    EXPECT_TRUE(volume.Contains({1000, 0, 0}, 0.0));
    EXPECT_FALSE(volume.Contains({10, 0, 0}, 0.0));
    EXPECT_FALSE(volume.Contains({30000, 0, 0}, 0.0));
    EXPECT_FALSE(volume.Contains({1000, 0, 2000}, 0.0));
    EXPECT_FALSE(volume.Contains({1000, 2000, 0}, 0.0));
    EXPECT_FALSE(volume.Contains({1000, -2000, 0}, 0.0));
}

TEST(ViewVolumeTest, PointOnAPlaneIsOutsideWithoutMarginAndInsideWithOne) {
    const sim::ViewVolume volume(kAlongX, kCanvas);
    EXPECT_FALSE(volume.Contains({50, 0, 0}, 0.0));
    EXPECT_TRUE(volume.Contains({50, 0, 0}, 1.0));
}

struct ClipCase {
    std::string name;
    sim::WorldSegment line;
    std::optional<sim::WorldSegment> seen;
};

std::ostream& operator<<(std::ostream& out, const ClipCase& c) { return out << c.name; }

class ViewVolumeClipTest : public testing::TestWithParam<ClipCase> {};

TEST_P(ViewVolumeClipTest, CutsAsTheClippingRulesSay) {
    const ClipCase& c = GetParam();
    const std::optional<sim::WorldSegment> seen = sim::ViewVolume(kAlongX, kCanvas).Clip(c.line);
    ASSERT_EQ(seen.has_value(), c.seen.has_value());
    if (!seen) return;
    constexpr double kUnits = 1e-6;
    EXPECT_NEAR(seen->start.x, c.seen->start.x, kUnits);
    EXPECT_NEAR(seen->start.y, c.seen->start.y, kUnits);
    EXPECT_NEAR(seen->start.z, c.seen->start.z, kUnits);
    EXPECT_NEAR(seen->end.x, c.seen->end.x, kUnits);
    EXPECT_NEAR(seen->end.y, c.seen->end.y, kUnits);
    EXPECT_NEAR(seen->end.z, c.seen->end.z, kUnits);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ViewVolumeClipTest,
    testing::Values(
        ClipCase{"BothEndsInsideUnchanged", {{1000, -500, 10}, {2000, 700, -20}}, {{{1000, -500, 10}, {2000, 700, -20}}}},
        ClipCase{"LeavingThroughTheRightIsCutThere", {{1000, 0, 0}, {1000, 5000, 0}}, {{{1000, 0, 0}, {1000, 1000, 0}}}},
        ClipCase{"EnteringThroughTheRightIsCutThere", {{1000, 5000, 0}, {1000, 0, 0}}, {{{1000, 1000, 0}, {1000, 0, 0}}}},
        ClipCase{"CrossingTheWholeViewIsCutAtBothSides", {{1000, -5000, 0}, {1000, 5000, 0}}, {{{1000, -1000, 0}, {1000, 1000, 0}}}},
        ClipCase{"StartingBeforeTheNearPlaneIsCutThere", {{10, 0, 0}, {1000, 0, 0}}, {{{50, 0, 0}, {1000, 0, 0}}}},
        ClipCase{"BesideTheViewDrawsNothing", {{1000, 2000, 0}, {1000, 3000, 0}}, std::nullopt},
        ClipCase{"BehindTheCameraDrawsNothing", {{-1000, -5000, 0}, {-1000, 5000, 0}}, std::nullopt}),
    [](const testing::TestParamInfo<ClipCase>& info) { return info.param.name; });

}  // namespace
