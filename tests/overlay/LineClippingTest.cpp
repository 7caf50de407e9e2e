// World lines drawn through the recording canvas: the two DrawLine forms, points on segments, and
// the clipper against the reference view (camera at the origin looking along +X, field of view 90,
// canvas 1920 x 1080, near 50, far 20000; the left and right planes are y = -x and y = x, the top
// and bottom z = +-0.5625 x).
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "Overlay/LineClipping.h"
#include "Overlay/ViewFrustum.h"
#include "OverlayTestSupport.h"
#include "ReferenceFrustum.h"

namespace {

// ---- DrawWorldLine --------------------------------------------------------------------------

struct WidthCase {
    std::string name;
    friend void PrintTo(const WidthCase& c, std::ostream* out) { *out << c.name; }
    float width;
    bool widthGiven;
};

class DrawWorldLineTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(DrawWorldLineTest, OnlyAWidthOfExactlyOneUsesTheTwoPointForm) {
    ReferenceView reference;
    reference.view.RecordProjections(true);
    host::ScopedFrame frame(reference.view);
    CanvasWrapper canvas = frame.canvas();
    const WidthCase& c = GetParam();
    const Vector start{1000, -100, 50};
    const Vector end{1000, 200, -20};

    DrawWorldLine({start, end, c.width}, canvas);

    // The end is projected before the start.
    ASSERT_EQ(frame.record().projected.size(), 2u);
    EXPECT_EQ(frame.record().projected[0], end);
    EXPECT_EQ(frame.record().projected[1], start);
    ASSERT_EQ(frame.record().lines.size(), 1u);
    const host::DrawnLine& line = frame.record().lines[0];
    EXPECT_EQ(line.widthGiven, c.widthGiven);
    if (c.widthGiven) {
        EXPECT_EQ(line.width, c.width);
    }
    EXPECT_TRUE(ScreenNear(line.start, reference.view.Project(start), 1e-3f));
    EXPECT_TRUE(ScreenNear(line.end, reference.view.Project(end), 1e-3f));
}

INSTANTIATE_TEST_SUITE_P(
    Widths, DrawWorldLineTest,
    ::testing::Values(WidthCase{"ExactlyOne", 1.0f, false},
                      WidthCase{"JustBelowOne", std::nextafter(1.0f, 0.0f), true},
                      WidthCase{"JustAboveOne", std::nextafter(1.0f, 2.0f), true},
                      WidthCase{"Zero", 0.0f, true}, WidthCase{"Four", 4.0f, true}),
    [](const auto& info) { return info.param.name; });

// ---- Points on a segment --------------------------------------------------------------------

// The segment from the origin to (-2000, 0, 0).
const WorldLine kAlongMinusX{{0, 0, 0}, {-2000, 0, 0}, 1.0f};

struct OnSegmentCase {
    std::string name;
    friend void PrintTo(const OnSegmentCase& c, std::ostream* out) { *out << c.name; }
    Vector point;
    float parameter;
    bool onSegment;
};

class PointOnSegmentTest : public ::testing::TestWithParam<OnSegmentCase> {};

TEST_P(PointOnSegmentTest, OnTheLineAndBetweenTheEnds) {
    const OnSegmentCase& c = GetParam();
    EXPECT_NEAR(SegmentParameter(kAlongMinusX, c.point), c.parameter, 1e-6f);
    EXPECT_EQ(IsPointOnSegment(kAlongMinusX, c.point), c.onSegment);
}

INSTANTIATE_TEST_SUITE_P(
    AlongMinusX, PointOnSegmentTest,
    ::testing::Values(
        // At the start the direction towards it is NaN, which does not reject the point.
        OnSegmentCase{"AtTheStart", {0, 0, 0}, 0.0f, true},
        OnSegmentCase{"AtTheEnd", {-2000, 0, 0}, 1.0f, true},
        OnSegmentCase{"Halfway", {-1000, 0, 0}, 0.5f, true},
        OnSegmentCase{"BeforeTheStart", {10, 0, 0}, -0.005f, false},
        OnSegmentCase{"BeyondTheEnd", {-2010, 0, 0}, 1.005f, false},
        OnSegmentCase{"ClearlyBesideTheLine", {-500, 300, 0}, 0.25f, false},
        OnSegmentCase{"WithinTheTolerance", {-1000, 0.999f, 0}, 0.5f, true},
        // 1 / |(999.999512, 1)| rounds to the float 0.001f, which is above 0.001 once widened to
        // double: off the segment (a comparison in float would keep it).
        OnSegmentCase{"AtTheFloatNearestTheTolerance", {-999.999512f, 1, 0}, 0.49999976f, false}),
    [](const auto& info) { return info.param.name; });

// ---- Clipping -------------------------------------------------------------------------------

struct ClipCase {
    std::string name;
    friend void PrintTo(const ClipCase& c, std::ostream* out) { *out << c.name; }
    Vector start;
    Vector end;
    // The world ends of the drawn part, or nothing drawn.
    std::optional<std::pair<Vector, Vector>> drawn;
    float tolerancePixels = 1e-3f;
};

class ClippedLineTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClippedLineTest, DrawsThePartInsideTheView) {
    ReferenceView reference;
    const ViewFrustum frustum = ReferenceFrustum(reference.view);
    host::ScopedFrame frame(reference.view);
    CanvasWrapper canvas = frame.canvas();
    const ClipCase& c = GetParam();

    DrawClippedLine({c.start, c.end, 3.0f}, canvas, frustum);

    const auto& lines = frame.record().lines;
    if (!c.drawn) {
        EXPECT_TRUE(lines.empty()) << "drew " << lines.size() << " line(s)";
        return;
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(
        ScreenNear(lines[0].start, reference.view.Project(c.drawn->first), c.tolerancePixels))
        << "start";
    EXPECT_TRUE(
        ScreenNear(lines[0].end, reference.view.Project(c.drawn->second), c.tolerancePixels))
        << "end";
    EXPECT_EQ(lines[0].width, 3.0f);
}

using Ends = std::pair<Vector, Vector>;

INSTANTIATE_TEST_SUITE_P(
    ReferenceView, ClippedLineTest,
    ::testing::Values(
        ClipCase{"BothEndsInside",
                 {1000, -100, 0},
                 {1000, 100, 50},
                 Ends{{1000, -100, 0}, {1000, 100, 50}}},
        ClipCase{"Leaving", {1000, 0, 0}, {1000, 2000, 0}, Ends{{1000, 0, 0}, {1000, 1000, 0}}},
        ClipCase{"Entering", {1000, -2000, 0}, {1000, 0, 0}, Ends{{1000, -1000, 0}, {1000, 0, 0}}},
        ClipCase{"PassingThroughSideToSide",
                 {1000, -2000, 0},
                 {1000, 2000, 0},
                 Ends{{1000, -1000, 0}, {1000, 1000, 0}}},
        // Each end goes to the crossing nearer to it, not to the first listed plane.
        ClipCase{"PassingThroughTheOtherWay",
                 {1000, 2000, 0},
                 {1000, -2000, 0},
                 Ends{{1000, 1000, 0}, {1000, -1000, 0}}},
        ClipCase{
            "PassingThroughNearAndFar", {0, 0, 0}, {30000, 0, 0}, Ends{{50, 0, 0}, {20000, 0, 0}}},
        // Its side crossings lie above the view.
        ClipCase{"MissingAboveTheView", {1000, -3000, 2000}, {1000, 3000, 2000}, std::nullopt},
        // Half a unit outside the near plane, it crosses only the left plane on the view's
        // surface: one listed plane with both ends outside draws nothing.
        ClipCase{"TouchingAtOnePoint", {49.5f, -60, 0}, {49.5f, -40, 0}, std::nullopt},
        // Through the top-left edge at (100, -100, 56.25), then on through the far plane: top (0),
        // left (2) and far (5) are listed and only the first two count. The top and left
        // crossings differ by 0.0013 units (0.015 px). From the far end both are 21260.291 away
        // in single precision, and the tie goes to the left plane's crossing; the start is
        // nearer to it anyway. So the drawn line is the left crossing alone.
        ClipCase{"EqualDistanceTieGoesToTheHigherIndexedPlane",
                 {0, -120, 86.25f},
                 {20100, 3900, -5943.75f},
                 Ends{{100, -100, 56.25f}, {100, -100, 56.25f}},
                 1e-4f},
        // Nearly the same line the other way, its far end moved so that now the start is
        // equally far from both crossings in single precision (reversed, the crossings are
        // computed from the other end and the first line's tie falls apart). The start's tie
        // goes to the left plane's crossing; the end is nearer the top plane's. The two differ
        // by 0.002 units, 0.02 px here.
        ClipCase{"EqualDistanceTieAtTheStartGoesToTheHigherIndexedPlane",
                 {20080, 3900, -5941},
                 {0, -120, 86.25f},
                 Ends{{99.984375f, -99.9831543f, 56.2382812f}, {99.9824219f, -99.9833984f, 56.2387695f}},
                 1e-4f}),
    [](const auto& info) { return info.param.name; });

}  // namespace
