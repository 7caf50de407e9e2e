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
#include "ClipCases.h"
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

INSTANTIATE_TEST_SUITE_P(ReferenceView, ClippedLineTest,
                         ::testing::ValuesIn(ReferenceViewClipCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
