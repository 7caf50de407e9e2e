// The plugin's overlay pass keeps some geometry across the lines of a frame (the planes' unit
// normals, the camera's axes for an unchanged Rotator). These tests hold it to the plain reference
// pass bit for bit: the same camera and canvas calls in the same order, the same projected points,
// and every drawn line with the same endpoint and width bits and the same DrawLine form.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ClipCases.h"
#include "Flitpost/ModuleState.h"
#include "Overlay/FrameGeometry.h"
#include "Overlay/LineClipping.h"
#include "OverlayTestSupport.h"
#include "ReferenceFrustum.h"
#include "ReferenceOverlayPass.h"
#include "host/Host.h"
#include "support/InProcessFlitpost.h"
#include "support/TempFolder.h"

namespace {

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(const Vector2F& a, const Vector2F& b) {
    return SameBits(a.X, b.X) && SameBits(a.Y, b.Y);
}
bool SameBits(const Vector& a, const Vector& b) {
    return SameBits(a.X, b.X) && SameBits(a.Y, b.Y) && SameBits(a.Z, b.Z);
}

// What a frame recorded, copied out of the view.
struct Drawn {
    std::vector<host::DrawnLine> lines;
    std::vector<LinearColor> colorsSet;
    std::vector<Vector> projected;
    std::vector<host::HostCall> calls;

    explicit Drawn(const host::FrameRecord& record)
        : lines(record.lines),
          colorsSet(record.colorsSet),
          projected(record.projected),
          calls(record.calls) {}
};

::testing::AssertionResult SameFrame(const Drawn& pass, const Drawn& reference) {
    if (pass.calls != reference.calls) {
        return ::testing::AssertionFailure()
               << "camera and canvas calls differ: " << pass.calls.size() << " against "
               << reference.calls.size();
    }
    if (pass.projected.size() != reference.projected.size())
        return ::testing::AssertionFailure() << "projected " << pass.projected.size()
                                             << " points against " << reference.projected.size();
    for (size_t i = 0; i < pass.projected.size(); ++i) {
        if (!SameBits(pass.projected[i], reference.projected[i]))
            return ::testing::AssertionFailure()
                   << "projected point " << i << " is " << pass.projected[i] << " against "
                   << reference.projected[i];
    }
    if (pass.colorsSet != reference.colorsSet)
        return ::testing::AssertionFailure() << "colours set differ";
    if (pass.lines.size() != reference.lines.size())
        return ::testing::AssertionFailure()
               << "drew " << pass.lines.size() << " lines against " << reference.lines.size();
    for (size_t i = 0; i < pass.lines.size(); ++i) {
        const host::DrawnLine& a = pass.lines[i];
        const host::DrawnLine& b = reference.lines[i];
        if (!SameBits(a.start, b.start) || !SameBits(a.end, b.end) || !SameBits(a.width, b.width) ||
            a.widthGiven != b.widthGiven || a.color != b.color)
            return ::testing::AssertionFailure()
                   << "line " << i << " is " << a.start << "-" << a.end << " width " << a.width
                   << (a.widthGiven ? " (given)" : "") << " against " << b.start << "-" << b.end
                   << " width " << b.width << (b.widthGiven ? " (given)" : "");
    }
    return ::testing::AssertionSuccess();
}

// A local match in a stand-in host with the plugin loaded, so that a rendered frame runs the
// plugin's own pass through its draw callback; the reference pass draws the same frame again.
class PassIdentity : public ::testing::Test {
protected:
    PassIdentity() {
        game.world().StartLocalMatch();
        game.view().RecordProjections(true);
        game.view().RecordHostCalls(true);
        plugin_state::backWallLocation = 5015;
        plugin_state::renderGoals = true;
        plugin_state::numSlices = 10;
        plugin_state::lineWidth = 4;
        plugin_state::lineColor = {255, 128, 0, 255};
        plugin_state::blueGoalEnabled = true;
        plugin_state::orangeGoalEnabled = true;
        plugin_state::blueGoalLocation = {-1500, 5015, 500};
        plugin_state::orangeGoalLocation = {1200, 5015, 1500};
    }

    Drawn PluginFrame() { return Drawn(game.RenderFrame()); }
    Drawn ReferenceFrame() {
        host::ScopedFrame frame(game.view());
        reference_pass::DrawGoalOverlay(*plugin, frame.canvas());
        return Drawn(frame.record());
    }

    SavedModuleState saved;
    TempFolder folder{"overlay-identity"};
    host::Host game{{folder.path(), "identity"}};
    InProcessFlitpost plugin{game, true};
};

// ---- Random camera poses --------------------------------------------------------------------

// A camera somewhere around the field: half of them aimed near one of the goals (so that lines
// are cut at every side of the view), the rest turned at random, some rolled; any field of view
// from narrow to wide, on canvases of several shapes; the outline settings varied with them.
struct RandomFrame {
    host::CameraPose pose;
    Vector2 canvas;
    int slices;
    int lineWidth;
    Vector blueSpot;
    Vector orangeSpot;
};

RandomFrame DrawRandomFrame(std::mt19937& random) {
    auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    auto pick = [&random](int count) {
        return std::uniform_int_distribution<int>(0, count - 1)(random);
    };
    constexpr double kUnitsPerRadian = 32768.0 / 3.14159265358979323846;

    RandomFrame frame;
    frame.blueSpot = {uniform(-3000, 3000), 5015, uniform(-200, 1800)};
    frame.orangeSpot = {uniform(-3000, 3000), 5015, uniform(-200, 1800)};
    frame.pose.location = {uniform(-12000, 12000), uniform(-9000, 9000), uniform(-300, 4000)};
    if (pick(2) == 0) {
        const bool atOrange = pick(2) == 0;
        const Vector& spot = atOrange ? frame.orangeSpot : frame.blueSpot;
        const Vector target{spot.X + uniform(-1500, 1500), atOrange ? 5015.0f : -5015.0f,
                            spot.Z + uniform(-800, 800)};
        const Vector toTarget = target - frame.pose.location;
        const double yaw = std::atan2(toTarget.Y, toTarget.X) * kUnitsPerRadian;
        const double pitch =
            std::atan2(toTarget.Z, std::hypot(toTarget.X, toTarget.Y)) * kUnitsPerRadian;
        frame.pose.rotation = {static_cast<int>(pitch), static_cast<int>(yaw),
                               pick(3) == 0 ? static_cast<int>(uniform(-16384, 16384)) : 0};
    } else {
        frame.pose.rotation = {static_cast<int>(uniform(-70000, 70000)),
                               static_cast<int>(uniform(-70000, 70000)),
                               pick(4) == 0 ? static_cast<int>(uniform(-70000, 70000)) : 0};
    }
    frame.pose.fovDegrees = uniform(20, 150);
    const Vector2 canvases[] = {{1920, 1080}, {1280, 720}, {800, 600}, {1080, 1920}, {2560, 1080}};
    frame.canvas = canvases[pick(5)];
    const int slices[] = {10, 1, 0, 3, 25};
    frame.slices = slices[pick(5)];
    const int widths[] = {4, 2, 0, 1, 7};
    frame.lineWidth = widths[pick(5)];
    return frame;
}

TEST_F(PassIdentity, RandomCameraPosesDrawTheReferenceFrames) {
    std::mt19937 random(20240517);
    int framesWithClippedLines = 0;
    for (int i = 0; i < 3000; ++i) {
        const RandomFrame frame = DrawRandomFrame(random);
        game.view().SetCamera(frame.pose);
        game.view().SetCanvasSize(frame.canvas);
        plugin_state::numSlices = frame.slices;
        plugin_state::lineWidth = frame.lineWidth;
        plugin_state::blueGoalLocation = frame.blueSpot;
        plugin_state::orangeGoalLocation = frame.orangeSpot;

        const Drawn pass = PluginFrame();
        const Drawn reference = ReferenceFrame();
        ASSERT_TRUE(SameFrame(pass, reference))
            << "pose " << i << ": camera at " << frame.pose.location << " rotation "
            << frame.pose.rotation.Pitch << ", " << frame.pose.rotation.Yaw << ", "
            << frame.pose.rotation.Roll << " fov " << frame.pose.fovDegrees;
        // Fewer lines drawn than outline lines asked for: some were cut away or cut short.
        const size_t outlineLines = 2 * (4 + (frame.slices > 1 ? frame.slices - 1 : 0));
        if (!reference.lines.empty() && reference.lines.size() < outlineLines)
            ++framesWithClippedLines;
    }
    // The poses must reach the clipper's paths, not only whole outlines in view.
    EXPECT_GT(framesWithClippedLines, 300);
}

// ---- The pass's own edge cases --------------------------------------------------------------

struct PassCase {
    std::string name;
    friend void PrintTo(const PassCase& c, std::ostream* out) { *out << c.name; }
    host::CameraPose pose;
    void (*arrange)(host::Host&);
};

class PassEdgeCaseIdentity : public PassIdentity, public ::testing::WithParamInterface<PassCase> {};

TEST_P(PassEdgeCaseIdentity, DrawsTheReferenceFrame) {
    game.view().SetCamera(GetParam().pose);
    GetParam().arrange(game);
    const Drawn pass = PluginFrame();
    const Drawn reference = ReferenceFrame();
    EXPECT_TRUE(SameFrame(pass, reference));
}

// From the side of the field both goals are whole in view; square on to the orange wall at
// depth 1920 a lineWidth of 2 is exactly one pixel.
constexpr host::CameraPose kSideView{{-9000, 0, 1000}, {0, 0, 0}, 110.0f};
constexpr host::CameraPose kFacingOrange{{0, 5015 - 1920, 1000}, {0, 16384, 0}, 90.0f};
constexpr host::CameraPose kSlantedAtOrange{
    {-1400, 5015 - 1200, 1000}, {0, 16384 - 3000, 0}, 90.0f};

INSTANTIATE_TEST_SUITE_P(
    Settings, PassEdgeCaseIdentity,
    ::testing::Values(
        PassCase{"RenderOff", kSideView, [](host::Host&) { plugin_state::renderGoals = false; }},
        PassCase{"NoMatch", kSideView, [](host::Host& g) { g.world().EndMatch(); }},
        PassCase{"ShowingAReplay", kSideView, [](host::Host& g) { g.world().SetInReplay(true); }},
        PassCase{"NoCamera", kSideView, [](host::Host& g) { g.view().RemoveCamera(); }},
        PassCase{"BothSwitchesOff", kSideView,
                 [](host::Host&) {
                     plugin_state::blueGoalEnabled = false;
                     plugin_state::orangeGoalEnabled = false;
                 }},
        PassCase{"BothGoalsInView", kSideView, [](host::Host&) {}},
        PassCase{"WidthOfExactlyOnePixel", kFacingOrange,
                 [](host::Host&) { plugin_state::lineWidth = 2; }},
        PassCase{"ZeroWidth", kFacingOrange, [](host::Host&) { plugin_state::lineWidth = 0; }},
        PassCase{"NegativeWidth", kFacingOrange, [](host::Host&) { plugin_state::lineWidth = -2; }},
        PassCase{"StartsCutAwayAtASlant", kSlantedAtOrange,
                 [](host::Host&) { plugin_state::lineWidth = 10; }},
        PassCase{"LowestSliceCount", kFacingOrange,
                 [](host::Host&) { plugin_state::numSlices = INT_MIN; }},
        PassCase{"SliceCountAtTheCap", kFacingOrange,
                 [](host::Host&) { plugin_state::numSlices = 642; }},
        PassCase{"HighestSliceCount", kSlantedAtOrange,
                 [](host::Host&) { plugin_state::numSlices = INT_MAX; }},
        PassCase{"LowestBackWall", kSideView,
                 [](host::Host&) { plugin_state::backWallLocation = INT32_MIN; }},
        PassCase{"HighestBackWall", kSideView,
                 [](host::Host&) { plugin_state::backWallLocation = INT32_MAX; }},
        PassCase{"FlatCanvas", kSideView,
                 [](host::Host& g) {
                     g.view().SetCanvasSize({1920, 0});
                 }},
        PassCase{
            "CameraOnTheWallPlane", {{0, 5015, 1000}, {0, 16384, 0}, 90.0f}, [](host::Host&) {}}),
    [](const auto& info) { return info.param.name; });

// ---- The clipper's table --------------------------------------------------------------------

class ClipIdentity : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipIdentity, CutsAsTheReferenceClipperDoes) {
    ReferenceView reference;
    reference.view.RecordProjections(true);
    reference.view.RecordHostCalls(true);
    const ViewFrustum frustum = ReferenceFrustum(reference.view);
    const WorldLine line{GetParam().start, GetParam().end, 3.0f};

    Drawn pass = [&] {
        host::ScopedFrame frame(reference.view);
        CanvasWrapper canvas = frame.canvas();
        DrawClippedLine(line, canvas, FrameGeometry(frustum));
        return Drawn(frame.record());
    }();
    Drawn plain = [&] {
        host::ScopedFrame frame(reference.view);
        CanvasWrapper canvas = frame.canvas();
        reference_pass::DrawClippedLine(line, canvas, frustum);
        return Drawn(frame.record());
    }();
    EXPECT_TRUE(SameFrame(pass, plain));
}

INSTANTIATE_TEST_SUITE_P(ReferenceView, ClipIdentity, ::testing::ValuesIn(ReferenceViewClipCases()),
                         [](const auto& info) { return info.param.name; });

// ---- What a frame keeps ---------------------------------------------------------------------

TEST(FrameGeometryTest, CameraAxesFollowARotatorThatChangesWithinTheFrame) {
    ReferenceView reference;
    const ViewFrustum frustum = ReferenceFrustum(reference.view);
    const Rotator first{0, 0, 0};
    FrameGeometry frame(frustum, first, GetCameraAxes(RotatorToQuaternion(first)));
    const Rotator rotations[] = {
        {-1200, 16384, 0}, {-1200, 16384, 0}, {0, 0, 0}, {300, -5000, 9000}};
    for (const Rotator& rotation : rotations) {
        const Vector expected =
            reference_pass::GetCameraAxes(reference_pass::RotatorToQuaternion(rotation)).up *
            100.0f;
        EXPECT_TRUE(SameBits(frame.UpTimes100For(rotation), expected))
            << rotation.Pitch << ", " << rotation.Yaw << ", " << rotation.Roll;
    }
}

// A camera turned about all three axes, so that no plane normal has a zero component and the
// order in which a distance is summed shows in its last bits.
TEST(FrameGeometryTest, InsideTestMatchesThePlaneByPlaneTestOnAndAroundEveryPlane) {
    ReferenceView reference;
    const Vector location{-300, 1200, 400};
    const Quaternion rotation = RotatorToQuaternion({-2100, 5300, 3100});
    const ViewFrustum frustum = [&] {
        host::ScopedFrame frame(reference.view);
        return BuildViewFrustum(frame.canvas(), rotation, location, 90, kNear, kFar);
    }();
    const CameraAxes axes = GetCameraAxes(rotation);
    const FrameGeometry frame(frustum);

    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1, 1);
    const float nan = std::nanf("");
    std::vector<Vector> points = {{nan, 0, 0}, {1000, nan, 0}, {INFINITY, 0, 0}};
    // In and around the view: depth 0 to 21000, up to 1.2 times the view's half-width and height.
    for (int i = 0; i < 2000; ++i) {
        const float depth = 10500 + 10500 * unit(random);
        points.push_back(location + axes.forward * depth +
                         axes.right * (1.2f * depth * unit(random)) +
                         axes.up * (0.675f * depth * unit(random)));
    }
    // Those points moved onto each plane and onto its copy one unit out, where the last bits of the
    // summed distance decide.
    const size_t scattered = points.size();
    for (size_t i = 0; i < scattered; ++i) {
        const Vector p = points[i];
        for (const PlaneEquation& plane : frustum.planes) {
            const Vector normal{plane.X, plane.Y, plane.Z};
            const float distance = normal.X * p.X + normal.Y * p.Y + normal.Z * p.Z + plane.W;
            if (!std::isfinite(distance)) continue;
            points.push_back(p - normal * distance);
            points.push_back(p - normal * (distance + 1.0f));
        }
    }
    for (const Vector& point : points) {
        for (const float margin : {0.0f, 1.0f}) {
            EXPECT_EQ(frame.Contains(point, margin),
                      reference_pass::IsInsideFrustum(frustum, point, margin))
                << point << " margin " << margin;
        }
        EXPECT_EQ(frame.ContainsStrictly(point), reference_pass::IsInsideFrustum(frustum, point, 0))
            << point;
    }
}

}  // namespace
