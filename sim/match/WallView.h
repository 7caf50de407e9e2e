#pragma once
// A game seen facing one of its back walls: the camera that has the whole wall in view, the frame
// the game draws from it, and the overlay settings its console holds. What the outline check
// judges and what the simulator reads a game's goals from.
#include <optional>

#include "host/Host.h"
#include "host/view/FrameRecord.h"
#include "model/ExpectedOutline.h"

namespace sim {

// Whether outlines on the planes Y = ±backWall can be read one end at a time: each plane seen from
// in front with the other one behind the camera, at a distance where floats still place it to the
// unit, the whole range of spots in view (2600 to 1000000).
bool OutlinesReadable(int backWall);

// Whether the frames facing each back wall are judged: where outlines are readable, and at 0 and
// below, where each plane stands at or past the other one (they meet at 0) and each camera has both
// in front of it, the wall it faces 5000 units away; every frame is then judged against both goals
// at once. Down to -1000000, as far as OutlinesReadable goes out.
bool OutlinesJudged(int backWall);

// The overlay settings `game`'s plugin module holds now: what its console holds, or, once its
// library was opened again mid-match, what the fresh module holds (ModuleState); with the plugin's
// variables missing, the overlay is off.
OutlineSettings ReadOutlineSettings(host::Host& game);

// The back wall `game`'s plugin module holds now, as ReadOutlineSettings reads it; nothing while
// the plugin's flit_post_back is missing.
std::optional<int> ModuleBackWall(host::Host& game);

// A camera with the whole back wall of `end` in view (X ±4096, Z 0 to 2044) and the other wall
// behind it, for back walls where OutlinesReadable holds.
host::CameraPose WallCamera(int end, int backWall);

// The frame `game` draws from WallCamera(end, backWall) on a canvas where a pixel on the wall is
// one world unit; the game's camera and canvas size are put back afterwards.
host::FrameRecord RenderFacingWall(host::Host& game, int end, int backWall);

// The frame `game` draws from `pose` on a canvas of `canvas` pixels; its camera and canvas size are
// put back afterwards.
host::FrameRecord RenderFrom(host::Host& game, const host::CameraPose& pose, Vector2 canvas);

// A game facing both its back walls at one moment: its settings then and, where its back wall is
// readable, the frame it draws facing each (index 0: the negative-Y wall, 1: the positive-Y one).
struct GameWallFrames {
    OutlineSettings settings;
    bool readable = false;    // rendered and judged: OutlinesJudged
    bool oneAtATime = false;  // each plane seen with the other behind the camera: OutlinesReadable
    host::FrameRecord facing[2];
    const host::FrameRecord& Facing(int end) const { return facing[EndIndex(end)]; }
};

// Renders `game` facing each back wall by its own console now (nothing where not readable).
GameWallFrames RenderWalls(host::Host& game);

}  // namespace sim
