// The host stand-in's camera, recording canvas and frame rendering, reached as plugins reach them:
// through the SDK wrappers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OverlayTestSupport.h"
#include "host/Host.h"
#include "host/view/Projection.h"
#include "support/TempFolder.h"

namespace {

class HostViewTest : public ::testing::Test {
protected:
    TempFolder folder{"view"};
    // Built from the folder's path, so the folder must be declared first; it is then also
    // destroyed after the host.
    host::Host game{{folder.path(), "view"}};
    // 21 is the owner number that DropOwner takes in the tests below.
    std::shared_ptr<GameWrapper> service = game.MakeGameWrapper(21);
    std::vector<std::string> calls;
};

TEST_F(HostViewTest, EveryDrawCallbackRunsOncePerFrameInRegistrationOrder) {
    service->RegisterDrawable([&](CanvasWrapper) { calls.push_back("first"); });
    // The wrapper returned here is a temporary, so the registration has to last without the test
    // holding on to it.
    game.MakeGameWrapper(22)->RegisterDrawable([&](CanvasWrapper) { calls.push_back("second"); });

    EXPECT_EQ(game.RenderFrame().number, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(game.RenderFrame().number, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first", "second"}));

    // Ends only the callback registered under 21. The third frame therefore adds one entry, giving
    // 2 + 2 + 1 = 5 calls with "second" last.
    game.DropOwner(21);
    game.RenderFrame();
    EXPECT_EQ(calls.back(), "second");
    EXPECT_EQ(calls.size(), 5u);
}

TEST_F(HostViewTest, CallbackRegisteredDuringAFrameFirstRunsInTheNextFrame) {
    // Lets the outer callback register its eight followers once; without it every frame would add
    // eight more. It lives in the test body, so the callback can refer to it in both frames.
    bool registered = false;
    service->RegisterDrawable([&](CanvasWrapper) {
        calls.push_back("outer");
        if (registered) return;
        registered = true;
        // Registering moves the host's list while this callback runs.
        for (int i = 0; i < 8; ++i)
            service->RegisterDrawable(
                [&, i](CanvasWrapper) { calls.push_back(std::to_string(i)); });
    });

    game.RenderFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"outer"}));
    calls.clear();
    game.RenderFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "0", "1", "2", "3", "4", "5", "6", "7"}));
}

TEST_F(HostViewTest, CanvasRecordsLinesWithTheColourInForceAndTheirForm) {
    const LinearColor orange{255, 128, 0, 255};
    service->RegisterDrawable([&](CanvasWrapper canvas) {
        EXPECT_EQ(canvas.GetSize().X, 1920);
        EXPECT_EQ(canvas.GetSize().Y, 1080);
        canvas.DrawLine({1, 2}, {3, 4});
        canvas.SetColor(orange);
        canvas.DrawLine({5, 6}, {7, 8}, 2.5f);
        canvas.DrawLine({9, 10}, {11, 12}, 1.0f);
    });

    const host::FrameRecord& frame = game.RenderFrame();

    // Only explicit SetColor calls are listed, so the default colour of the first line does not
    // appear.
    EXPECT_EQ(frame.colorsSet, (std::vector<LinearColor>{orange}));
    // Also shows that the callback ran at all, since the size checks inside it would pass
    // unnoticed if it never did.
    ASSERT_EQ(frame.lines.size(), 3u);
    EXPECT_EQ(frame.lines[0].color, host::kDefaultLineColor);
    // The two-point form is recorded with width 1, the same width as the third line, so widthGiven
    // is what tells the two forms apart.
    EXPECT_FALSE(frame.lines[0].widthGiven);
    EXPECT_EQ(frame.lines[0].width, 1.0f);
    EXPECT_EQ(frame.lines[0].end.Y, 4.0f);
    EXPECT_EQ(frame.lines[1].color, orange);
    EXPECT_TRUE(frame.lines[1].widthGiven);
    EXPECT_EQ(frame.lines[1].width, 2.5f);
    EXPECT_EQ(frame.lines[1].start.X, 5.0f);
    // A width of 1 given explicitly is still the three-argument form.
    EXPECT_TRUE(frame.lines[2].widthGiven);
}

TEST_F(HostViewTest, CanvasKeptPastItsFrameIsNull) {
    CanvasWrapper kept;
    service->RegisterDrawable([&](CanvasWrapper canvas) {
        // A default wrapper has address 0, so this keeps the first canvas and is not overwritten
        // by a later one.
        if (kept.memory_address == 0) kept = canvas;
    });
    game.RenderFrame();
    game.DropOwner(21);

    const Vector2 size = kept.GetSize();
    EXPECT_EQ(size.X, 0);
    EXPECT_EQ(size.Y, 0);
    EXPECT_EQ(kept.ProjectF({1000, 0, 0}).X, 0.0f);
    // Made while no frame is open. Neither this colour nor the line after it may turn up in the
    // next frame's record, which is checked at the end.
    kept.SetColor({1, 2, 3, 4});
    kept.DrawLine({0, 0}, {1, 1});
    // Even while a later frame is open the old handle reaches nothing.
    game.MakeGameWrapper(23)->RegisterDrawable([&](CanvasWrapper) {
        kept.DrawLine({0, 0}, {1, 1});
    });
    const host::FrameRecord& next = game.RenderFrame();
    EXPECT_TRUE(next.lines.empty());
    EXPECT_TRUE(next.colorsSet.empty());
}

TEST_F(HostViewTest, CameraIsAnActorWithRotationAndFieldOfView) {
    game.view().SetCamera({{100, -200, 300}, {-1000, 2000, 30}, 110.0f});
    const CameraWrapper camera = service->GetCamera();
    ASSERT_FALSE(camera.IsNull());
    EXPECT_EQ(camera.GetLocation(), (Vector{100, -200, 300}));
    // The negative pitch comes back as set, not wrapped into a positive turn.
    EXPECT_EQ(camera.GetRotation().Pitch, -1000);
    EXPECT_EQ(camera.GetRotation().Yaw, 2000);
    EXPECT_EQ(camera.GetRotation().Roll, 30);
    EXPECT_EQ(camera.GetFOV(), 110.0f);

    // Moving the camera keeps its handle.
    game.view().SetCamera({{0, 0, 50}, {}, 90.0f});
    // The wrapper taken before the move reads the new field of view, so it looks the camera up on
    // each call and holds no copy of the pose.
    EXPECT_EQ(service->GetCamera().memory_address, camera.memory_address);
    EXPECT_EQ(camera.GetFOV(), 90.0f);
}

TEST_F(HostViewTest, RemovedCameraIsNullAndItsOldHandleStale) {
    const CameraWrapper before = service->GetCamera();
    ASSERT_FALSE(before.IsNull());

    game.view().RemoveCamera();
    EXPECT_TRUE(service->GetCamera().IsNull());
    EXPECT_TRUE(before.IsNull());
    EXPECT_EQ(before.GetFOV(), 0.0f);
    EXPECT_EQ(game.RenderFrame().hadCamera, false);

    // Setting a camera after a removal makes a new one, unlike moving an existing one, which keeps
    // its handle. If the old address were reused, the wrapper from before the removal would come
    // back to life.
    game.view().SetCamera(kReferencePose);
    const CameraWrapper after = service->GetCamera();
    EXPECT_FALSE(after.IsNull());
    EXPECT_TRUE(before.IsNull());
    EXPECT_NE(after.memory_address, before.memory_address);
}

TEST_F(HostViewTest, CanvasProjectsWithTheCameraAsTheFrameOpened) {
    game.view().SetCamera(kReferencePose);
    Vector2F seen;
    service->RegisterDrawable([&](CanvasWrapper canvas) {
        game.view().SetCamera({{0, 0, 0}, {0, 16384, 0}, 90.0f});  // too late for this frame
        seen = canvas.ProjectF({1000, 0, 0});
    });
    const host::FrameRecord& frame = game.RenderFrame();
    // Straight ahead of the opening pose, hence the centre. After the quarter turn made in the
    // callback the same point would lie square to the side, at a depth of about zero, and could
    // not land here.
    EXPECT_TRUE(ScreenNear(seen, {960, 540}, 1e-4f));
    EXPECT_TRUE(frame.hadCamera);
    // The record holds the opening pose too, not the yaw of 16384 set during the frame.
    EXPECT_EQ(frame.camera.rotation.Yaw, 0);
}

// ---- Projection -----------------------------------------------------------------------------

struct ProjectionCase {
    // Becomes the test's name suffix, so it must be unique in the suite and hold only letters,
    // digits or underscores.
    std::string name;
    // GoogleTest finds this by argument-dependent lookup and prints the name in place of the
    // struct's raw bytes.
    friend void PrintTo(const ProjectionCase& c, std::ostream* out) { *out << c.name; }
    Rotator rotation;
    Vector point;
    // Expected pixel, with Y growing downward: a point above the camera's axis has a Y below 540.
    Vector2F screen;
};

class PinholeProjectionTest : public ::testing::TestWithParam<ProjectionCase> {};

TEST_P(PinholeProjectionTest, LandsWhereAPinholeCameraSeesThePoint) {
    const ProjectionCase& c = GetParam();
    // The camera sits at the origin, so a case's point is also its offset from the camera. For
    // {2000, 500, 250} unrotated, X is 960 + 960 * 500 / 2000 = 1200 and Y is 540 - 960 * 250 /
    // 2000 = 420. Behind the camera the depth is negative and flips the sign: {-1000, 500, 0}
    // gives X = 960 - 480 = 480.
    const host::PinholeProjection projection({{0, 0, 0}, c.rotation, 90.0f}, {1920, 1080});
    EXPECT_TRUE(ScreenNear(projection.Project(c.point), c.screen, 1e-3f));
}

// Field of view 90 on 1920 x 1080: 960 pixels per unit of sideways offset over depth; the top
// and bottom edges are at 0.5625 of the depth.
INSTANTIATE_TEST_SUITE_P(
    Conventions, PinholeProjectionTest,
    ::testing::Values(
        ProjectionCase{"AheadIsTheCentre", {0, 0, 0}, {1000, 0, 0}, {960, 540}},
        ProjectionCase{"PlusYIsRight", {0, 0, 0}, {1000, 1000, 0}, {1920, 540}},
        ProjectionCase{"MinusYIsLeft", {0, 0, 0}, {1000, -1000, 0}, {0, 540}},
        ProjectionCase{"UpIsTheTopRow", {0, 0, 0}, {1000, 0, 562.5f}, {960, 0}},
        ProjectionCase{"DownIsTheBottomRow", {0, 0, 0}, {1000, 0, -562.5f}, {960, 1080}},
        ProjectionCase{"HalfwayRightAndUp", {0, 0, 0}, {2000, 500, 250}, {1200, 420}},
        ProjectionCase{"QuarterYawLooksAlongPlusY", {0, 16384, 0}, {0, 1000, 0}, {960, 540}},
        ProjectionCase{
            "QuarterYawHasMinusXOnTheRight", {0, 16384, 0}, {-1000, 1000, 0}, {1920, 540}},
        ProjectionCase{"PitchDownLooksBelow", {-8192, 0, 0}, {1000, 0, -1000}, {960, 540}},
        ProjectionCase{
            "QuarterRollPutsDownOnTheRight", {0, 0, 16384}, {1000, 0, -1000}, {1920, 540}},
        // Mirrored through the centre, as a plain perspective divide gives.
        ProjectionCase{"BehindTheCamera", {0, 0, 0}, {-1000, 500, 0}, {480, 540}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
