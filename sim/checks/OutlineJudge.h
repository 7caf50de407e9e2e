#pragma once
// Checks the outlines a game draws line by line. For each back wall the game renders one frame
// from a camera that has the whole wall in view; every drawn line must match one line of the
// outline the game must show (ExpectedOutline) by its delivered goals and its own console
// settings at the moment of the check: drawn one of the ways a game may draw it, each end where
// that way puts it within what single-precision arithmetic can move it (either way round: a player
// cannot tell a line's direction), at the width and in the colour its settings give. Drawn and
// expected lines are paired by a least-cost assignment: the fewest faults, then the fewest widths
// that differ (where two lines fit each other's places, as slivers at a corner of the view), then
// the least distance from the model's own ends. Where a cut end's place along the line is
// ill-conditioned (a line nearly along a plane of the view, a corner of it) the end is judged only
// where it is well-conditioned: on the line, within the stretch a game's cut may fall on. Every
// line missing, drawn twice, misplaced or not belonging to any side or slice is reported in words;
// a line a game may leave out (ExpectedLine::fragile) may be missing; a game that must show
// nothing on a wall (overlay off, goal switched off, plugin taking no part) must draw nothing
// there.
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/view/FrameRecord.h"
#include "match/WallView.h"
#include "model/ExpectedOutline.h"
#include "model/GoalMessages.h"

namespace sim {

// Pixels: how far a drawn line may lean and still be taken for a slice line across a goal; and for
// an expected line given by its ends alone (no ExpectedLine::outcomes), how much further than its
// slack an end cut to the view may lie. An end the view does not cut must be exact, and the model's
// own lines carry their derived ranges instead (ExpectedOutline).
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

// One fault of a frame: its sentence, and the lines it is about (indices into the demand's lines
// and the drawn lines; -1 where it is about none): a line missing names only the expected one, a
// line that belongs nowhere only the drawn one, a line misplaced, drawn twice or in the wrong width
// or colour both (for a width or colour, the first such line).
struct OutlineFault {
    std::string what;
    int expected = -1;
    int drawn = -1;
};

// Judges the lines a game drew in one frame against the demand; one fault per sentence, each
// beginning with `gameName`. Empty when the frame is right.
std::vector<OutlineFault> JudgeOutlineFaults(const std::string& gameName, const WallDemand& demand,
                                             const std::vector<host::DrawnLine>& drawn);

// The same faults' sentences alone.
std::vector<std::string> JudgeOutlineFrame(const std::string& gameName, const WallDemand& demand,
                                           const std::vector<host::DrawnLine>& drawn);

// Renders a frame facing each back wall in `game` (RenderFacingWall) and judges both. Judges nothing where the console's back wall is not readable (OutlinesReadable).
std::vector<std::string> CheckGameOutlines(host::Host& game, const std::string& gameName,
                                           const HeldGoals& held, bool takesPart);

// Judges frames already rendered facing both walls (RenderWalls), as CheckGameOutlines does.
std::vector<std::string> JudgeGameWalls(const std::string& gameName, const GameWallFrames& frames,
                                        const HeldGoals& held, bool takesPart);

}  // namespace sim
