// The view geometry on value types: camera orientation, the six-plane view volume of the
// reference view, point and segment tests against it, and the screen scale.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Overlay/CameraRotation.h"
#include "Overlay/ViewFrustum.h"
#include "OverlayTestSupport.h"
#include "ReferenceFrustum.h"

namespace {

// ---- Camera orientation ---------------------------------------------------------------------

struct AxesCase {
    std::string name;
    friend void PrintTo(const AxesCase& c, std::ostream* out) { *out << c.name; }
    Rotator rotation;
    Vector forward;
    Vector right;
    Vector up;
};

class CameraAxesTest : public ::testing::TestWithParam<AxesCase> {};

TEST_P(CameraAxesTest, AxesFollowTheHostsRotationConventions) {
    const AxesCase& c = GetParam();
    const CameraAxes axes = GetCameraAxes(RotatorToQuaternion(c.rotation));
    EXPECT_TRUE(VectorNear(axes.forward, c.forward, 1e-5f)) << "forward";
    EXPECT_TRUE(VectorNear(axes.right, c.right, 1e-5f)) << "right";
    EXPECT_TRUE(VectorNear(axes.up, c.up, 1e-5f)) << "up";
}

const float kHalfRoot2 = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(
    Rotations, CameraAxesTest,
    ::testing::Values(
        AxesCase{"Zero", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        AxesCase{"QuarterYawLooksAlongPlusY", {0, 16384, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        AxesCase{"NegativePitchLooksDown",
                 {-8192, 0, 0},
                 {kHalfRoot2, 0, -kHalfRoot2},
                 {0, 1, 0},
                 {kHalfRoot2, 0, kHalfRoot2}},
        AxesCase{"QuarterRollTurnsRightDown", {0, 0, 16384}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        AxesCase{"YawThenPitch",
                 {-8192, 16384, 0},
                 {0, kHalfRoot2, -kHalfRoot2},
                 {-1, 0, 0},
                 {0, kHalfRoot2, kHalfRoot2}}),
    [](const auto& info) { return info.param.name; });

// The half-angle per Rotator unit is the overlay's own constant, a little above pi/65536: a full
// turn of Yaw lands 8.0e-7 radians (half angle) past pi, which shows in the quaternion. The float
// nearest pi/65536 would give about -8.7e-8.
TEST(RotatorToQuaternionTest, FullYawTurnShowsTheOverlaysUnitConstant) {
    const Quaternion q = RotatorToQuaternion({0, 65536, 0});
    EXPECT_NEAR(q.Z, -8.03e-7, 0.1e-7);
    EXPECT_NEAR(q.W, -1.0, 1e-6);
    EXPECT_EQ(q.X, 0.0f);
    EXPECT_EQ(q.Y, 0.0f);
}

TEST(RotateByQuaternionTest, RotatesWithoutChangingLength) {
    const Quaternion q = RotatorToQuaternion({-3000, 12000, 7000});
    const Vector v{3.0f, -4.0f, 12.0f};
    const Vector rotated = RotateByQuaternion(q, v);
    EXPECT_NEAR(std::sqrt(rotated.X * rotated.X + rotated.Y * rotated.Y + rotated.Z * rotated.Z),
                13.0f, 1e-4f);
    // The inverse rotation brings it back.
    const Quaternion inverse{-q.X, -q.Y, -q.Z, q.W};
    EXPECT_TRUE(VectorNear(RotateByQuaternion(inverse, rotated), v, 1e-4f));
}

// ---- Planes ---------------------------------------------------------------------------------

TEST(PlaneThroughPointsTest, NormalFollowsThePointOrderAndOffsetPlacesThePlane) {
    // (p0 - p1) x (p2 - p1) = (1, 0, 0) x (0, 1, 0) = +Z, in the plane Z = 7.
    const PlaneEquation plane = PlaneThroughPoints({2, 1, 7}, {1, 1, 7}, {1, 2, 7});
    EXPECT_FLOAT_EQ(plane.X, 0.0f);
    EXPECT_FLOAT_EQ(plane.Y, 0.0f);
    EXPECT_FLOAT_EQ(plane.Z, 1.0f);
    EXPECT_FLOAT_EQ(plane.W, -7.0f);
    // Swapping the outer points turns the normal round.
    const PlaneEquation flipped = PlaneThroughPoints({1, 2, 7}, {1, 1, 7}, {2, 1, 7});
    EXPECT_FLOAT_EQ(flipped.Z, -1.0f);
    EXPECT_FLOAT_EQ(flipped.W, 7.0f);
}

TEST(PlaneThroughPointsTest, CollinearPointsGiveANaNPlane) {
    const PlaneEquation plane = PlaneThroughPoints({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
    EXPECT_TRUE(std::isnan(plane.X));
    EXPECT_TRUE(std::isnan(plane.W));
}

// ---- The reference view volume --------------------------------------------------------------

struct PlaneCase {
    std::string name;
    friend void PrintTo(const PlaneCase& c, std::ostream* out) { *out << c.name; }
    int index;
    PlaneEquation expected;
};

class ReferencePlaneTest : public ::testing::TestWithParam<PlaneCase> {};

TEST_P(ReferencePlaneTest, NormalPointsInwardWithItsOffset) {
    ReferenceView reference;
    const ViewFrustum frustum = ReferenceFrustum(reference.view);
    const PlaneCase& c = GetParam();
    const PlaneEquation& plane = frustum.planes[c.index];
    EXPECT_NEAR(plane.X, c.expected.X, 1e-4f);
    EXPECT_NEAR(plane.Y, c.expected.Y, 1e-4f);
    EXPECT_NEAR(plane.Z, c.expected.Z, 1e-4f);
    EXPECT_NEAR(plane.W, c.expected.W, 1e-2f);
}

// Top: (448875000, 0, -798000000) normalised, from the far top corners and the near top-left.
INSTANTIATE_TEST_SUITE_P(
    InPlaneOrder, ReferencePlaneTest,
    ::testing::Values(PlaneCase{"Top", ViewFrustum::Top, {0.49026f, 0.0f, -0.87157f, 0.0f}},
                      PlaneCase{"Bottom", ViewFrustum::Bottom, {0.49026f, 0.0f, 0.87157f, 0.0f}},
                      PlaneCase{"Left", ViewFrustum::Left, {0.70711f, 0.70711f, 0.0f, 0.0f}},
                      PlaneCase{"Right", ViewFrustum::Right, {0.70711f, -0.70711f, 0.0f, 0.0f}},
                      PlaneCase{"Near", ViewFrustum::Near, {1.0f, 0.0f, 0.0f, -50.0f}},
                      PlaneCase{"Far", ViewFrustum::Far, {-1.0f, 0.0f, 0.0f, 20000.0f}}),
    [](const auto& info) { return info.param.name; });

TEST(ReferenceFrustumTest, CornersAreFarThenNearEachClockwiseFromTopLeft) {
    ReferenceView reference;
    const ViewFrustum frustum = ReferenceFrustum(reference.view);
    // t = 2 tan 45 = 2; far rectangle 40000 x 22500, near 100 x 56.25.
    const Vector expected[] = {
        {20000, -20000, 11250},  {20000, 20000, 11250}, {20000, 20000, -11250},
        {20000, -20000, -11250}, {50, -50, 28.125f},    {50, 50, 28.125f},
        {50, 50, -28.125f},      {50, -50, -28.125f},
    };
    for (int i = 0; i < ViewFrustum::CornerCount; ++i)
        EXPECT_TRUE(VectorNear(frustum.corners[i], expected[i], 0.05f)) << "corner " << i;
}

struct PointCase {
    std::string name;
    friend void PrintTo(const PointCase& c, std::ostream* out) { *out << c.name; }
    Vector point;
    float margin;
    bool inside;
};

class InsideFrustumTest : public ::testing::TestWithParam<PointCase> {};

TEST_P(InsideFrustumTest, PointIsInsideOnlyStrictlyWithinEveryPlane) {
    ReferenceView reference;
    const ViewFrustum frustum = ReferenceFrustum(reference.view);
    const PointCase& c = GetParam();
    EXPECT_EQ(IsInsideFrustum(frustum, c.point, c.margin), c.inside) << c.point;
}

INSTANTIATE_TEST_SUITE_P(
    ReferenceView, InsideFrustumTest,
    ::testing::Values(PointCase{"OnTheViewAxis", {1000, 0, 0}, 0.0f, true},
                      PointCase{"BeforeTheNearPlane", {10, 0, 0}, 0.0f, false},
                      PointCase{"BeyondTheFarPlane", {30000, 0, 0}, 0.0f, false},
                      PointCase{"AboveTheTopPlane", {1000, 0, 2000}, 0.0f, false},
                      PointCase{"RightOfTheRightPlane", {1000, 2000, 0}, 0.0f, false},
                      PointCase{"BehindTheCamera", {-1000, 0, 0}, 0.0f, false},
                      // Exactly on a plane: outside by the strict test, inside once widened.
                      PointCase{"OnTheNearPlaneMargin0", {50, 0, 0}, 0.0f, false},
                      PointCase{"OnTheNearPlaneMargin1", {50, 0, 0}, 1.0f, true},
                      PointCase{"OnTheLeftPlaneMargin0", {1000, -1000, 0}, 0.0f, false},
                      PointCase{"OnTheLeftPlaneMargin1", {1000, -1000, 0}, 1.0f, true},
                      PointCase{"OnTheFarPlaneMargin1", {20000, 0, 0}, 1.0f, true},
                      PointCase{"TwoUnitsBeyondTheFarPlaneMargin1", {20002, 0, 0}, 1.0f, false},
                      PointCase{"NaNPointPassesEveryTest", {NAN, 0, 0}, 0.0f, true}),
    [](const auto& info) { return info.param.name; });

TEST(BuildViewFrustumTest, MovedAndTurnedCameraCarriesItsVolume) {
    host::View view;
    const host::CameraPose pose{{100, 200, 300}, {0, 16384, 0}, 90.0f};
    view.SetCamera(pose);
    host::ScopedFrame frame(view);
    const ViewFrustum frustum = BuildViewFrustum(frame.canvas(), RotatorToQuaternion(pose.rotation),
                                                 pose.location, pose.fovDegrees, kNear, kFar);
    EXPECT_TRUE(IsInsideFrustum(frustum, {100, 1200, 300}, 0.0f));
    EXPECT_FALSE(IsInsideFrustum(frustum, {100, 210, 300}, 0.0f));   // before the near plane
    EXPECT_FALSE(IsInsideFrustum(frustum, {1100, 200, 300}, 0.0f));  // beside the camera
    // The near normal is the forward axis, +Y; its offset puts the plane 50 ahead of the camera.
    const PlaneEquation& nearPlane = frustum.planes[ViewFrustum::Near];
    EXPECT_NEAR(nearPlane.Y, 1.0f, 1e-5f);
    EXPECT_NEAR(nearPlane.W, -250.0f, 1e-2f);
}

TEST(BuildViewFrustumTest, NarrowCanvasGivesATallerVolume) {
    host::View view;
    view.SetCamera(kReferencePose);
    view.SetCanvasSize(
        {1000, 2000});  // aspect 0.5: the vertical half-extent is twice the horizontal
    host::ScopedFrame frame(view);
    const ViewFrustum frustum = BuildViewFrustum(frame.canvas(), {}, {}, 90.0f, kNear, kFar);
    EXPECT_TRUE(
        VectorNear(frustum.corners[ViewFrustum::FarTopLeft], {20000, -20000, 40000}, 0.05f));
    EXPECT_TRUE(IsInsideFrustum(frustum, {1000, 0, 1900}, 0.0f));
}

TEST(BuildViewFrustumTest, CanvasOfZeroHeightHasNothingInside) {
    host::View view;
    view.SetCamera(kReferencePose);
    view.SetCanvasSize({1920, 0});
    host::ScopedFrame frame(view);
    const ViewFrustum frustum = BuildViewFrustum(frame.canvas(), {}, {}, 90.0f, kNear, kFar);
    // The infinite aspect flattens the volume: top and bottom become one plane facing both ways.
    EXPECT_FALSE(IsInsideFrustum(frustum, {1000, 0, 0}, 0.0f));
    EXPECT_NEAR(frustum.planes[ViewFrustum::Top].Z, -frustum.planes[ViewFrustum::Bottom].Z, 1e-6f);
}

// The host's canvas and the plugin's view volume must agree: the volume's corners, far and
// near, are seen at the corners of the canvas, whatever the camera's pose and the canvas's shape.
struct PoseCase {
    std::string name;
    friend void PrintTo(const PoseCase& c, std::ostream* out) { *out << c.name; }
    host::CameraPose pose;
    Vector2 canvas;
};

class FrustumMatchesProjectionTest : public ::testing::TestWithParam<PoseCase> {};

TEST_P(FrustumMatchesProjectionTest, CornersProjectToTheCanvasCorners) {
    const PoseCase& c = GetParam();
    host::View view;
    view.SetCamera(c.pose);
    view.SetCanvasSize(c.canvas);
    host::ScopedFrame frame(view);
    const ViewFrustum frustum =
        BuildViewFrustum(frame.canvas(), RotatorToQuaternion(c.pose.rotation), c.pose.location,
                         c.pose.fovDegrees, kNear, kFar);
    const float w = static_cast<float>(c.canvas.X);
    const float h = static_cast<float>(c.canvas.Y);
    const Vector2F screenCorners[] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int i = 0; i < ViewFrustum::CornerCount; ++i)
        EXPECT_TRUE(
            ScreenNear(frame.canvas().ProjectF(frustum.corners[i]), screenCorners[i % 4], 0.05f))
            << "corner " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Poses, FrustumMatchesProjectionTest,
    ::testing::Values(
        PoseCase{"Reference", kReferencePose, {1920, 1080}},
        PoseCase{"Yawed", {{0, 0, 0}, {0, 16384, 0}, 90.0f}, {1920, 1080}},
        PoseCase{"PitchedDown", {{0, 0, 0}, {-5000, 0, 0}, 90.0f}, {1920, 1080}},
        PoseCase{"Rolled", {{0, 0, 0}, {0, 0, 3000}, 90.0f}, {1920, 1080}},
        PoseCase{
            "EverythingAtOnce", {{-3000, 4200, 600}, {-2500, 21000, -1200}, 110.0f}, {1280, 1024}},
        PoseCase{"NarrowView", {{500, -800, 100}, {1000, -7000, 0}, 40.0f}, {800, 600}}),
    [](const auto& info) { return info.param.name; });

// ---- Segments against planes ----------------------------------------------------------------

struct CrossingCase {
    std::string name;
    friend void PrintTo(const CrossingCase& c, std::ostream* out) { *out << c.name; }
    Vector start;
    Vector end;
    bool crossing;
};

class LineCrossingPlaneTest : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(LineCrossingPlaneTest, OnlyADirectionAlongThePlaneMissesIt) {
    const PlaneEquation nearPlane{2.0f, 0.0f, 0.0f, -100.0f};  // x = 50, normal not unit length
    const CrossingCase& c = GetParam();
    EXPECT_EQ(IsLineCrossingPlane(nearPlane, c.start, c.end), c.crossing);
}

INSTANTIATE_TEST_SUITE_P(
    NearPlaneAtX50, LineCrossingPlaneTest,
    ::testing::Values(CrossingCase{"ParallelSegment", {0, 0, 0}, {0, 100, 100}, false},
                      CrossingCase{"ParallelSegmentInThePlane", {50, 0, 0}, {50, 0, 9}, false},
                      CrossingCase{"ThroughThePlane", {0, 0, 0}, {100, 0, 0}, true},
                      CrossingCase{"CrossingFarBeyondItsEnds", {1000, 0, 0}, {1001, 5, 0}, true},
                      CrossingCase{"ZeroLengthCountsAsCrossing", {7, 7, 7}, {7, 7, 7}, true}),
    [](const auto& info) { return info.param.name; });

TEST(IntersectLinePlaneTest, MeetsThePlaneOnTheInfiniteLine) {
    const PlaneEquation nearPlane{1.0f, 0.0f, 0.0f, -50.0f};
    EXPECT_TRUE(
        VectorNear(IntersectLinePlane(nearPlane, {0, 0, 0}, {100, 20, 0}), {50, 10, 0}, 1e-4f));
    // Beyond the segment's ends: still the point on the infinite line.
    EXPECT_TRUE(
        VectorNear(IntersectLinePlane(nearPlane, {100, 0, 0}, {200, 0, 10}), {50, 0, -5}, 1e-4f));
}

// ---- Screen scale ---------------------------------------------------------------------------

// The reference camera, with the points the scale projects recorded: the second one shows which
// way it measured. Square on, the scale is focal length / depth = 960 / 1000 either way.
struct ScaleCase {
    std::string name;
    friend void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }
    Vector point;
    Vector measuredTo;
};

class ScreenScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScreenScaleTest, MeasuresOneHundredUnitsUpUnlessThatLeavesTheTopOfTheView) {
    ReferenceView reference;
    const ViewFrustum frustum = ReferenceFrustum(reference.view);
    reference.view.RecordProjections(true);
    host::ScopedFrame frame(reference.view);
    const ScaleCase& c = GetParam();

    const float scale = ScreenScaleAt(frame.canvas(), frustum,
                                      CameraWrapper(reference.view.CameraHandle()), c.point);

    EXPECT_NEAR(scale, 0.96f, 1e-5f);
    ASSERT_EQ(frame.record().projected.size(), 2u);
    EXPECT_EQ(frame.record().projected[0], c.point);
    EXPECT_EQ(frame.record().projected[1], c.measuredTo);
}

// The top plane is z = 0.5625 x. From (1000, 0, 500), 100 up lies 33 units beyond it: measure
// downward. From (1000, 0, 463), 100 up lies 0.4 units beyond it, within the one unit of slack:
// still upward.
INSTANTIATE_TEST_SUITE_P(
    ReferenceView, ScreenScaleTest,
    ::testing::Values(ScaleCase{"OnTheViewAxis", {1000, 0, 0}, {1000, 0, 100}},
                      ScaleCase{"NearTheBottomEdge", {1000, 0, -550}, {1000, 0, -450}},
                      ScaleCase{"WithinTheSlackOfTheTopPlane", {1000, 0, 463}, {1000, 0, 563}},
                      ScaleCase{"NearTheTopEdge", {1000, 0, 500}, {1000, 0, 400}},
                      ScaleCase{"AboveTheView", {1000, 0, 900}, {1000, 0, 800}}),
    [](const auto& info) { return info.param.name; });

// "The larger of the scale and 0": a point whose projection is not finite has a NaN scale, and
// that gives 0 too (a plain maximum would pass the NaN on as the line's width).
TEST(ScreenScaleAtTest, NonFiniteProjectionGivesZero) {
    ReferenceView reference;
    const ViewFrustum frustum = ReferenceFrustum(reference.view);
    host::ScopedFrame frame(reference.view);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Vector point : {Vector{nan, 0, 0}, Vector{1000, nan, 0}, Vector{inf, 0, 0}}) {
        const Vector2F projected = frame.canvas().ProjectF(point);
        ASSERT_FALSE(std::isfinite(projected.X) && std::isfinite(projected.Y)) << point;
        const float scale = ScreenScaleAt(frame.canvas(), frustum,
                                          CameraWrapper(reference.view.CameraHandle()), point);
        EXPECT_EQ(scale, 0.0f) << point;
    }
}

TEST(ScreenScaleAtTest, DegenerateProjectionGivesZero) {
    // Without a camera the host projects every point to (0, 0).
    host::View view;
    view.RemoveCamera();
    host::ScopedFrame frame(view);
    const ViewFrustum frustum = BuildViewFrustum(frame.canvas(), {}, {}, 90.0f, kNear, kFar);
    EXPECT_EQ(ScreenScaleAt(frame.canvas(), frustum, CameraWrapper(), {1000, 0, 0}), 0.0f);
}

}  // namespace
