#pragma once
// The lines a game must draw for one relocated goal, as a camera sees them: the four sides of the
// 1786 × 642 rectangle around the goal's spot on its back wall, then the slice lines from the
// bottom up, each cut to the view volume (ViewVolume) every way a game's single-precision clipping
// may cut it, and projected with the host's camera, at the width and in the colour the game's
// settings give. Written from the overlay's rules alone. Each compared quantity carries what a
// game's arithmetic may move it by: an uncut end (exact for a side), a cut end (a stretch of the
// line where the crossing may fall, and a distance off it, both in world units seen there), the
// width (taken at the line's first end before any cut). Where a cut end's place along its line is
// ill-conditioned (a line nearly along a plane of the view, a corner of it) the stretch is long and
// only the end's distance off the line is sharp.
#include <string>
#include <vector>

#include "host/view/Camera.h"
#include "model/Ends.h"
#include "quorvel/ValueTypes.h"

namespace sim {

// A game's overlay settings, as its console holds them.
struct OutlineSettings {
    bool render = false;   // flit_post_render
    int backWall = 5015;   // flit_post_back
    int numSlices = 10;    // flit_post_num_slices: equal bands; numSlices - 1 slice lines
    int lineWidth = 4;     // flit_post_line_width: thickness in world units
    LinearColor color;     // flit_post_line_color
};

// One relocated goal: its end (-1 blue's goal at Y = -back wall, +1 orange's at +back wall) and
// the X and Z of its spot.
struct GoalOnWall {
    int end = 1;
    int x = 0;
    int z = 0;
};

enum class OutlinePart { TopSide, HighXSide, BottomSide, LowXSide, Slice };

// Where a drawn end may lie on screen (pixels): within `within` of the stretch from `from` to `to`
// (one point when they are equal), the stretch of the line's own projection where a game's
// single-precision cut may fall; `at` the model's own point on it.
struct EndRange {
    Vector2F at;
    Vector2F from;
    Vector2F to;
    float within = 0.0f;
};

// One way a game may draw a line (ViewVolume::Outcomes): where each of its ends may lie.
struct LineOutcome {
    EndRange start;
    EndRange stop;
};

struct ExpectedLine {
    int end = 1;  // the goal it belongs to
    OutlinePart part = OutlinePart::TopSide;
    int slice = 0;        // for a slice line: 1 for the lowest
    float sliceZ = 0.0f;  // for a slice line: its height in world units
    Vector2F start;       // pixels, as host::DrawnLine
    Vector2F stop;
    // For an end cut to the view, how far from `start` (`stop`) a game's cut may lie, pixels: the
    // radius about it of its EndRange in the model's own outcome; 0 for an end not cut.
    float startSlack = 0.0f;
    float stopSlack = 0.0f;
    // How far an end the view does not cut may lie from where it belongs (pixels): 0 for a side,
    // whose corners are whole numbers; for a slice line, what its height's single-precision
    // accumulation, one rounding a step, can move it at that end (ExpectedOutline.cpp).
    float startAllowance = 0.0f;
    float stopAllowance = 0.0f;
    // Cut where a decision of the rules lies within its error of its threshold
    // (ViewVolume::Outcomes): a game in single precision may draw nothing of it.
    bool fragile = false;
    // Every way a game may draw it, the model's own (start, stop and their slacks) among them.
    // Empty: only that one, an end within its slack and a pixel (startSlack > 0) or within its
    // allowance of where it belongs.
    std::vector<LineOutcome> outcomes;
    float width = 0.0f;
    // How far the width a game computes in single precision may lie from `width` (pixels), from
    // the error analysis of its measurement (ExpectedOutline.cpp; docs/checks.md, "Widths").
    float widthTolerance = 0.0f;
    // Not 0: the width measured the other way (down instead of up, or up instead of down), which
    // a game may take where the choice between them lies within its single-precision error.
    float otherWidth = 0.0f;
    // False where the width cannot be judged: its scale's first-order error bound reaches half the
    // scale itself (a first end a fraction of a unit in front of the camera's plane, far off the
    // view's axis), so the bound, which drops the error's higher powers, bounds nothing. The line's
    // ends and direction are judged there all the same.
    bool widthJudged = true;
    LinearColor color;
};

// Slice lines the settings ask for: none below two bands.
int SliceLineCount(int numSlices);

// In drawing order; lines no game may draw are left out. `start` and `stop` are where the model's
// own decisions cut a line (for one they leave out, where its first outcome does).
std::vector<ExpectedLine> ExpectedOutline(const GoalOnWall& goal, const OutlineSettings& settings,
                                          const host::CameraPose& camera, Vector2 canvas);

// "top side", "high-X side", ..., "slice line 3 of 9".
std::string PartName(OutlinePart part, int slice, int sliceLines);

}  // namespace sim
