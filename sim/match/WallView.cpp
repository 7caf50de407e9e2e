/*
 * Turns a game's current overlay settings into frames of its two back walls. RenderWalls reads the
 * settings once, tests the back wall against the two range checks, then places a camera for each
 * end and draws through RenderFrom. RenderFrom changes the game's own view for the length of one
 * frame, so the order of saving, drawing and restoring matters.
 */
#include "match/WallView.h"

#include <optional>

#include "host/CVarRegistry.h"
#include "model/ModuleState.h"

namespace sim {

namespace {

// Camera placement: at mid wall height, this far in front of the wall, with a 90° field of view, so
// the view shows X ±5000 and Z from about -1800 to 3800 on the wall.
constexpr float kWallViewDistance = 5000.0f;
constexpr float kWallViewHeight = 1022.0f;
// 10000 pixels across 10000 units: a pixel on the wall is a world unit, so "within a pixel" holds
// every line to the unit, as goal spots are given.
constexpr Vector2 kWallViewCanvas{10000, 5625};
// At 2600 the camera for end 1 stands at Y = 2600 - 5000 = -2400, so the opposite wall at -2600 is
// still 200 units behind it.
constexpr int kNearestReadable = 2600;
constexpr int kFarthestReadable = 1000000;

}  // namespace

bool OutlinesReadable(int backWall) {
    return backWall >= kNearestReadable && backWall <= kFarthestReadable;
}

// Walls from 1 to 2599 fail both tests. At -1000 the camera for end 1 stands at Y = -6000, with
// its own wall 5000 units ahead at -1000 and the other 7000 ahead at 1000.
bool OutlinesJudged(int backWall) {
    return OutlinesReadable(backWall) || (backWall <= 0 && backWall >= -kFarthestReadable);
}

OutlineSettings ReadOutlineSettings(host::Host& game) {
    if (ModuleState* module = ModuleState::Of(game))
        if (const std::optional<OutlineSettings> held = module->Settings()) return *held;
    host::CVarRegistry& vars = game.cvars();
    OutlineSettings settings;
    // Without this variable the defaults are returned at once, and the other variables are not
    // read.
    if (const host::CVar* render = vars.Find("flit_post_render")) settings.render = render->number() != 0.0f;
    else return settings;
    if (const host::CVar* back = vars.Find("flit_post_back")) settings.backWall = back->intValue();
    if (const host::CVar* slices = vars.Find("flit_post_num_slices")) settings.numSlices = slices->intValue();
    if (const host::CVar* width = vars.Find("flit_post_line_width")) settings.lineWidth = width->intValue();
    if (const host::CVar* color = vars.Find("flit_post_line_color")) settings.color = color->color();
    return settings;
}

// Does not depend on flit_post_render, so it can still give a wall where ReadOutlineSettings
// returns its defaults.
std::optional<int> ModuleBackWall(host::Host& game) {
    if (ModuleState* module = ModuleState::Of(game))
        if (const std::optional<OutlineSettings> held = module->Settings()) return held->backWall;
    const host::CVar* back = game.cvars().Find("flit_post_back");
    if (back == nullptr) return std::nullopt;
    return back->intValue();
}

host::CameraPose WallCamera(int end, int backWall) {
    // With a back wall of 5120, end 1 gives Y = 120 and end -1 gives Y = -120.
    const float y = static_cast<float>(end) * (static_cast<float>(backWall) - kWallViewDistance);
    return {{0.0f, y, kWallViewHeight}, {0, EndSign(end) * 16384, 0}, 90.0f};
}

host::FrameRecord RenderFacingWall(host::Host& game, int end, int backWall) {
    return RenderFrom(game, WallCamera(end, backWall), kWallViewCanvas);
}

host::FrameRecord RenderFrom(host::Host& game, const host::CameraPose& pose, Vector2 canvas) {
    host::View& view = game.view();
    const host::Camera* camera = view.camera();
    // The pose is copied before SetCamera replaces it; an empty value records that there was no
    // camera, so that state can be restored too.
    const std::optional<host::CameraPose> before =
        camera ? std::optional<host::CameraPose>(camera->Pose()) : std::nullopt;
    const Vector2 canvasBefore = view.CanvasSize();
    view.SetCamera(pose);
    view.SetCanvasSize(canvas);
    host::FrameRecord frame = game.RenderFrame();
    view.SetCanvasSize(canvasBefore);
    if (before) view.SetCamera(*before);
    else view.RemoveCamera();
    return frame;
}

GameWallFrames RenderWalls(host::Host& game) {
    GameWallFrames frames;
    frames.settings = ReadOutlineSettings(game);
    frames.readable = OutlinesJudged(frames.settings.backWall);
    frames.oneAtATime = OutlinesReadable(frames.settings.backWall);
    if (!frames.readable) return frames;
    for (int end : {-1, 1}) frames.facing[EndIndex(end)] = RenderFacingWall(game, end, frames.settings.backWall);
    return frames;
}

}  // namespace sim
