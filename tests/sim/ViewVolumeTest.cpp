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
#include <vector>

#include "host/view/Projection.h"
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

// ---- A game's clipping, every step in single precision as the overlay's rules give it ------------
//
// The camera's Rotator to a quaternion and its axes, the six planes through the view's corners, the
// inside test that renormalises each normal, the crossing and the on-segment test, and the cut. Its
// result for any line must be one of the model's outcomes, each cut end on the stretch the model
// gives for it and within its distance off the line.

namespace rules {

using single_precision::Cross;
using single_precision::Dot;
using single_precision::Normalized;
using single_precision::Vec;

struct Quat {
    float x, y, z, w;
};

Quat Hamilton(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quat FromRotator(const Rotator& rotation) {
    constexpr float kHalfRadiansPerUnit = 4.7936912e-5f;
    const float p = static_cast<float>(rotation.Pitch) * kHalfRadiansPerUnit;
    const float y = static_cast<float>(rotation.Yaw) * kHalfRadiansPerUnit;
    const float r = static_cast<float>(rotation.Roll) * kHalfRadiansPerUnit;
    const float sP = std::sin(p), cP = std::cos(p), sY = std::sin(y), cY = std::cos(y), sR = std::sin(r), cR = std::cos(r);
    return {cR * sP * sY - sR * cP * cY, -cR * sP * cY - sR * cP * sY, cR * cP * sY - sR * sP * cY,
            cR * cP * cY + sR * sP * sY};
}

Vec Rotate(Quat q, Vec v) {
    const Quat turned = Hamilton(Hamilton(q, {v.x, v.y, v.z, 0.0f}), {-q.x, -q.y, -q.z, q.w});
    return {turned.x, turned.y, turned.z};
}

struct Plane {
    float x, y, z, w;
};

Plane PlaneOf(Vec p0, Vec p1, Vec p2) {
    const Vec n = Normalized(Cross(p0 - p1, p2 - p1));
    return {n.x, n.y, n.z, -Dot(n, p1)};
}

struct Frustum {
    std::array<Plane, 6> planes;
};

Frustum Build(const host::CameraPose& pose, Vector2 canvas) {
    const Quat q = FromRotator(pose.rotation);
    const Vec forward = Normalized(Rotate(q, {1, 0, 0})), right = Normalized(Rotate(q, {0, 1, 0}));
    const Vec up = Normalized(Rotate(q, {0, 0, 1}));
    const Vec location{pose.location.X, pose.location.Y, pose.location.Z};
    const float aspect = static_cast<float>(canvas.X) / static_cast<float>(canvas.Y);
    const float t = 2.0f * std::tan(pose.fovDegrees * 0.5f * 0.017453292f);
    struct Rectangle {
        Vec topLeft, topRight, bottomRight, bottomLeft;
    };
    auto at = [&](float distance) {
        const float width = t * distance, height = width / aspect;
        const Vec centre = location + forward * distance;
        const Vec u = up * height * 0.5f, r = right * width * 0.5f;
        return Rectangle{centre + u - r, centre + u + r, centre - u + r, centre - u - r};
    };
    const Rectangle far = at(20000.0f), near = at(50.0f);
    return {{PlaneOf(far.topLeft, far.topRight, near.topLeft), PlaneOf(far.bottomRight, far.bottomLeft, near.bottomRight),
             PlaneOf(far.topLeft, near.topLeft, far.bottomLeft), PlaneOf(near.topRight, far.topRight, near.bottomRight),
             PlaneOf(near.topLeft, near.topRight, near.bottomLeft), PlaneOf(far.topRight, far.topLeft, far.bottomRight)}};
}

bool Inside(const Frustum& frustum, Vec p, float margin) {
    for (const Plane& plane : frustum.planes) {
        const Vec n = Normalized({plane.x, plane.y, plane.z});
        if (n.x * p.x + n.y * p.y + n.z * p.z + plane.w + margin <= 0.0f) return false;
    }
    return true;
}

bool OnSegment(Vec start, Vec end, Vec p) {
    const Vec toStart = Normalized(start - p), direction = Normalized(end - start);
    const Vec c = Cross(direction, toStart);
    if (static_cast<double>(std::sqrt(Dot(c, c))) > 0.001) return false;
    const Vec along = end - start;
    const float length = std::sqrt(Dot(along, along));
    const float t = Dot(p - start, along) / (length * length);
    return !(t < 0.0f || t > 1.0f);
}

struct Drawn {
    Vec start, end;
};

std::optional<Drawn> Clip(const Frustum& frustum, Vec start, Vec end) {
    const bool inStart = Inside(frustum, start, 0.0f), inEnd = Inside(frustum, end, 0.0f);
    if (inStart && inEnd) return Drawn{start, end};
    const Vec direction = Normalized(end - start);
    std::vector<Vec> listed;
    for (const Plane& plane : frustum.planes) {
        if (Dot(Normalized({plane.x, plane.y, plane.z}), direction) == 0.0f) continue;
        const Vec normal{plane.x, plane.y, plane.z};
        const float s = Dot(normal, start) + plane.w;
        const Vec crossing = start - direction * (s / Dot(normal, direction));
        if (Inside(frustum, crossing, 1.0f) && OnSegment(start, end, crossing)) listed.push_back(crossing);
    }
    if (listed.empty()) return std::nullopt;
    if (inStart) return Drawn{start, listed[0]};
    if (inEnd) return Drawn{listed[0], end};
    if (listed.size() < 2) return std::nullopt;
    auto length = [](Vec v) { return std::sqrt(Dot(v, v)); };
    const Vec a = listed[0], b = listed[1];
    return Drawn{length(start - b) <= length(start - a) ? b : a, length(end - b) <= length(end - a) ? b : a};
}

}  // namespace rules

namespace {

// Whether `p`, a game's end of `line`, lies where `range` says a game's end may.
bool WithinRange(const sim::WorldSegment& line, const sim::CutRange& range, const rules::Vec& p, bool atStart) {
    const sim::Point3 own = atStart ? line.start : line.end;
    if (range.plane < 0) return p.x == own.x && p.y == own.y && p.z == own.z;
    const double dx = line.end.x - line.start.x, dy = line.end.y - line.start.y, dz = line.end.z - line.start.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double ox = p.x - line.start.x, oy = p.y - line.start.y, oz = p.z - line.start.z;
    const double lambda = (ox * dx + oy * dy + oz * dz) / length;
    const double off = std::sqrt(std::max(0.0, ox * ox + oy * oy + oz * oz - lambda * lambda));
    return lambda >= range.low - 1e-9 && lambda <= range.high + 1e-9 && off <= range.across + 1e-9;
}

struct LineDraw {
    const char* name;
    // Lines that cross a plane of the view nearly along it, close to the camera and in its corners.
    bool grazing;
};

void PrintTo(const LineDraw& c, std::ostream* out) { *out << c.name; }

class GameClipTest : public testing::TestWithParam<LineDraw> {};

// Cameras close to a back wall and anywhere before it; lines of goals on that wall, or lines that
// meet a plane of the game's own view almost along it, a few units from its surface.
TEST_P(GameClipTest, AGamesCutIsAlwaysOneOfTheModelsOutcomes) {
    std::mt19937 random(GetParam().grazing ? 77u : 7u);
    auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    auto whole = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const Vector2 canvases[] = {{1920, 1080}, {2560, 1440}, {1280, 720}, {1024, 768}};
    int lines = 0, otherwise = 0, ambiguous = 0;
    for (int camera = 0; camera < 600; ++camera) {
        const double distance = camera % 2 == 0 ? uniform(40, 400) : uniform(400, 9000);
        const host::CameraPose pose{{static_cast<float>(uniform(-4000, 4000)), static_cast<float>(5015 - distance),
                                     static_cast<float>(uniform(20, 2000))},
                                    {whole(-9000, 9000), 16384 + whole(-12000, 12000), whole(0, 3) == 0 ? whole(-8000, 8000) : 0},
                                    static_cast<float>(uniform(60, 120))};
        const Vector2 canvas = canvases[camera % 4];
        const sim::ViewVolume volume(pose, canvas);
        const rules::Frustum game = rules::Build(pose, canvas);
        for (int draw = 0; draw < 40; ++draw) {
            rules::Vec start{}, end{};
            if (!GetParam().grazing) {
                // A side or a slice of a goal anywhere on the wall.
                const float x = static_cast<float>(whole(-2051, 2051)), z = static_cast<float>(whole(321, 1709));
                const float height = z + static_cast<float>(uniform(-321, 321));
                switch (draw % 3) {
                    case 0: start = {x - 893, 5015, height}; end = {x + 893, 5015, height}; break;
                    case 1: start = {x + 893, 5015, z + 321}; end = {x + 893, 5015, z - 321}; break;
                    default: start = {x - 893, 5015, z - 321}; end = {x - 893, 5015, z + 321}; break;
                }
            } else {
                // A point a few units from a plane of the view, near the camera or across the field;
                // the line through it leaves along the plane, leaning off it by a small angle.
                const int plane = whole(0, 4);
                const double reach = draw % 2 == 0 ? uniform(50, 400) : uniform(400, 6000);
                const host::Axes3 axes = host::CameraAxesOf(pose.rotation);
                const double side = uniform(-1.2, 1.2), lift = uniform(-1.2, 1.2) * canvas.Y / canvas.X;
                const double half = std::tan(pose.fovDegrees * 0.5 * 3.14159265358979 / 180.0);
                sim::Point3 p{pose.location.X + reach * (axes.forward[0] + half * (side * axes.right[0] + lift * axes.up[0])),
                              pose.location.Y + reach * (axes.forward[1] + half * (side * axes.right[1] + lift * axes.up[1])),
                              pose.location.Z + reach * (axes.forward[2] + half * (side * axes.right[2] + lift * axes.up[2]))};
                const sim::ViewPlane& on = volume.plane(plane);
                const double off = volume.Distance(plane, p) - uniform(-3, 3);
                p = {p.x - on.normal.x * off, p.y - on.normal.y * off, p.z - on.normal.z * off};
                // A direction along the plane, leaning off it by up to a tenth.
                const sim::Point3 any{uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)};
                const double along = any.x * on.normal.x + any.y * on.normal.y + any.z * on.normal.z;
                sim::Point3 d{any.x - along * on.normal.x, any.y - along * on.normal.y, any.z - along * on.normal.z};
                const double lean = uniform(-0.1, 0.1) * std::pow(10.0, -whole(0, 3));
                const double size = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
                d = {d.x / size + lean * on.normal.x, d.y / size + lean * on.normal.y, d.z / size + lean * on.normal.z};
                const double before = uniform(0, 600), after = uniform(0, 1800);
                start = {static_cast<float>(p.x - d.x * before), static_cast<float>(p.y - d.y * before),
                         static_cast<float>(p.z - d.z * before)};
                end = {static_cast<float>(p.x + d.x * after), static_cast<float>(p.y + d.y * after),
                       static_cast<float>(p.z + d.z * after)};
            }
            const sim::WorldSegment line{{start.x, start.y, start.z}, {end.x, end.y, end.z}};
            const sim::ClipOutcomes outcomes = volume.Outcomes(line);
            const std::optional<rules::Drawn> drawn = rules::Clip(game, start, end);
            ++lines;
            if (outcomes.drawn.size() + (outcomes.nothing ? 1 : 0) > 1) ++ambiguous;
            const std::optional<sim::WorldSegment> model = volume.Clip(line);
            if (drawn.has_value() != model.has_value()) ++otherwise;
            if (!drawn) {
                ASSERT_TRUE(outcomes.nothing) << "camera " << camera << " line " << draw << ": a game draws nothing";
                continue;
            }
            bool found = false;
            for (const sim::ClipOutcome& outcome : outcomes.drawn)
                found = found || (WithinRange(line, outcome.start, drawn->start, true) &&
                                  WithinRange(line, outcome.end, drawn->end, false));
            ASSERT_TRUE(found) << "camera " << camera << " line " << draw << ": a game draws (" << drawn->start.x << ", "
                               << drawn->start.y << ", " << drawn->start.z << ") to (" << drawn->end.x << ", "
                               << drawn->end.y << ", " << drawn->end.z << ")";
        }
    }
    // The draws reach the decisions that may go either way, and games that take them the other way.
    EXPECT_GT(ambiguous, GetParam().grazing ? 500 : 20) << lines << " lines";
    if (GetParam().grazing) {
        EXPECT_GT(otherwise, 0) << lines << " lines";
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, GameClipTest,
                         testing::Values(LineDraw{"GoalLinesOnTheWall", false}, LineDraw{"GrazingAPlane", true}),
                         [](const testing::TestParamInfo<LineDraw>& info) { return std::string(info.param.name); });

}  // namespace
