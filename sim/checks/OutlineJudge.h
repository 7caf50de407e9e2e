#pragma once
// Checks the outlines a game draws line by line. For each back wall the game renders one frame
// from a camera that has the whole wall in view; every drawn line must match one line of the
// outline the game must show (ExpectedOutline) by its delivered goals and its own console
// settings at the moment of the check: both endpoints within a pixel (either way round: a player
// cannot tell a line's direction), the width and the colour its settings give. Every line missing,
// drawn twice, misplaced or not belonging to any side or slice is reported in words; a game that
// must show nothing on a wall (overlay off, goal switched off, plugin taking no part) must draw
// nothing there.
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/view/FrameRecord.h"
#include "match/WallView.h"
#include "model/ExpectedOutline.h"
#include "model/GoalMessages.h"

namespace sim {

// How much further than its slack an end cut to the view may lie from where it belongs, in pixels,
// and how far off the line a drawn end cut at the rules' threshold may lie (OutlineJudge.cpp). An
// end the view does not cut must be exact.
inline constexpr float kEndpointTolerance = 1.0f;

// What one game must show facing one back wall.
struct WallDemand {
    int wallEnd = 1;
    OutlineSettings settings;
    std::vector<ExpectedLine> lines;  // every line in view, of both goals
    std::string whyNothing;  // set when the goal of wallEnd must not show, saying why
    Vector2 canvas{0, 0};    // the frame's size in pixels
};

// The demand for `wallEnd`, seen from `camera` on a canvas of `canvas` pixels.
WallDemand DemandAt(int wallEnd, const OutlineSettings& settings, const HeldGoals& held, bool takesPart,
                    const host::CameraPose& camera, Vector2 canvas);

// Judges the lines a game drew in one frame against the demand; one sentence per fault, each
// beginning with `gameName`. Empty when the frame is right.
std::vector<std::string> JudgeOutlineFrame(const std::string& gameName, const WallDemand& demand,
                                           const std::vector<host::DrawnLine>& drawn);

// Renders a frame facing each back wall in `game` (RenderFacingWall) and judges both. Judges nothing where the console's back wall is not readable (OutlinesReadable).
std::vector<std::string> CheckGameOutlines(host::Host& game, const std::string& gameName,
                                           const HeldGoals& held, bool takesPart);

// Judges frames already rendered facing both walls (RenderWalls), as CheckGameOutlines does.
std::vector<std::string> JudgeGameWalls(const std::string& gameName, const GameWallFrames& frames,
                                        const HeldGoals& held, bool takesPart);

}  // namespace sim
