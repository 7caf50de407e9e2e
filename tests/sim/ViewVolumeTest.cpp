// The simulator's model of the view volume the overlay cuts its lines to. Fixture: the camera at
// the origin looking along +X (right is +Y, up is +Z), 90° across a 1920 × 1080 canvas, so the
// left and right planes are y = ∓x, and the near plane is x = 50.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <random>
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

// ---- The planes' error bound against a game's single-precision planes ----------------------------
//
// A game builds the same six planes in float: its axes from the Rotator in float, its corners, and
// each plane through three corners by the cross product of two differences. DecisionError must
// hold every such game's signed distance within its bound of the model's, for any camera and point.

namespace single_precision {

struct Vec {
    float x, y, z;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(Vec a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec Normalized(Vec a) {
    const float length = std::sqrt(Dot(a, a));
    return {a.x / length, a.y / length, a.z / length};
}

struct Plane {
    Vec normal;
    float w;
    float Distance(Vec p) const { return normal.x * p.x + normal.y * p.y + normal.z * p.z + w; }
};

Plane Through(Vec p0, Vec p1, Vec p2) {
    const Vec normal = Normalized(Cross(p0 - p1, p2 - p1));
    return {normal, -Dot(normal, p1)};
}

// The six planes in the model's order, every step in float.
std::array<Plane, 6> Planes(const host::CameraPose& pose, Vector2 canvas) {
    constexpr float kRadiansPerUnit = 3.14159265f / 32768.0f;
    const float pitch = static_cast<float>(pose.rotation.Pitch) * kRadiansPerUnit;
    const float yaw = static_cast<float>(pose.rotation.Yaw) * kRadiansPerUnit;
    const float roll = static_cast<float>(pose.rotation.Roll) * kRadiansPerUnit;
    const float sp = std::sin(pitch), cp = std::cos(pitch), sy = std::sin(yaw), cy = std::cos(yaw);
    const float sr = std::sin(roll), cr = std::cos(roll);
    const Vec forward{cp * cy, cp * sy, sp};
    const Vec right{sr * sp * cy - cr * sy, sr * sp * sy + cr * cy, -sr * cp};
    const Vec up{-(cr * sp * cy + sr * sy), cy * sr - cr * sp * sy, cr * cp};
    const Vec location{pose.location.X, pose.location.Y, pose.location.Z};
    const float aspect = static_cast<float>(canvas.X) / static_cast<float>(canvas.Y);
    const float t = 2.0f * std::tan(pose.fovDegrees * 0.5f * 0.017453292f);
    struct Rectangle {
        Vec topLeft, topRight, bottomRight, bottomLeft;
    };
    auto at = [&](float distance) {
        const float width = t * distance, height = width / aspect;
        const Vec centre = location + forward * distance;
        const Vec u = up * (height * 0.5f), r = right * (width * 0.5f);
        return Rectangle{centre + u - r, centre + u + r, centre - u + r, centre - u - r};
    };
    const Rectangle far = at(20000.0f), near = at(50.0f);
    return {Through(far.topLeft, far.topRight, near.topLeft), Through(far.bottomRight, far.bottomLeft, near.bottomRight),
            Through(far.topLeft, near.topLeft, far.bottomLeft), Through(near.topRight, far.topRight, near.bottomRight),
            Through(near.topLeft, near.topRight, near.bottomLeft), Through(far.topRight, far.topLeft, far.bottomRight)};
}

}  // namespace single_precision

TEST(ViewVolumeErrorTest, EveryGamesPlaneLiesWithinTheBoundOfTheModels) {
    std::mt19937 random(20261218);
    auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    auto whole = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const Vector2 canvases[] = {{1920, 1080}, {2560, 1440}, {1280, 720}, {1024, 768}, {333, 1000}};
    double worstShare = 0.0;
    for (int camera = 0; camera < 400; ++camera) {
        const host::CameraPose pose{{static_cast<float>(uniform(-4000, 4000)), static_cast<float>(uniform(-5100, 5100)),
                                     static_cast<float>(uniform(20, 2000))},
                                    {whole(-16000, 16000), whole(-32768, 32767), whole(-3000, 3000)},
                                    static_cast<float>(uniform(60, 120))};
        const Vector2 canvas = canvases[camera % 5];
        const sim::ViewVolume volume(pose, canvas);
        const std::array<single_precision::Plane, 6> game = single_precision::Planes(pose, canvas);
        for (int point = 0; point < 50; ++point) {
            // Points near the camera as well as across the field, where the decisions are made.
            const double reach = point % 2 == 0 ? 600.0 : 6000.0;
            const sim::Point3 p{pose.location.X + uniform(-reach, reach), pose.location.Y + uniform(-reach, reach),
                                pose.location.Z + uniform(-reach, reach)};
            const single_precision::Vec q{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
            const sim::Point3 exact{q.x, q.y, q.z};
            for (int plane = 0; plane < 6; ++plane) {
                const double model = volume.Distance(plane, exact);
                const double off = std::fabs(static_cast<double>(game[static_cast<size_t>(plane)].Distance(q)) - model);
                const double bound = volume.DecisionError(plane, exact);
                worstShare = std::max(worstShare, off / bound);
                ASSERT_LE(off, bound) << "camera " << camera << " plane " << plane << " at (" << p.x << ", " << p.y
                                      << ", " << p.z << ")";
            }
        }
    }
    // A bound a hundred times what any game reaches would excuse faults for nothing.
    EXPECT_GT(worstShare, 0.01);
}

// Facing a back wall from close by, the right plane (built from two near corners 56 units apart and
// a far one) may lie a unit off in a game: a line ending a tenth of a unit beyond it is cut by one
// game and kept whole by the next, which the model must say. The left plane is sharp there.
TEST(ViewVolumeErrorTest, OnlyTheIllConditionedRightPlaneMakesANearbyEndFragile) {
    const sim::ViewVolume volume(kAlongX, kCanvas);
    sim::ClipDetail detail;
    // The right plane is y = x: an end at (400, 400.1) lies 0.07 units beyond it.
    ASSERT_TRUE(volume.Clip({{400, 0, 0}, {400, 400.1, 0}}, detail).has_value());
    EXPECT_TRUE(detail.fragile);
    EXPECT_EQ(detail.end.plane, 3);
    EXPECT_GT(detail.end.shift, 0.1);
    // The same beyond the left plane is decided the same way by every game.
    ASSERT_TRUE(volume.Clip({{400, 0, 0}, {400, -400.1, 0}}, detail).has_value());
    EXPECT_FALSE(detail.fragile);
    EXPECT_EQ(detail.end.plane, 2);
    EXPECT_LT(detail.end.shift, 0.05);
}
