#pragma once
// Draws a finding's record (FindingRecord), one small unit a scene: an outline frame with the
// expected lines and the drawn ones in two colours, the offending one thick and ringed; a back wall
// face on with the relocated goal, the failed points ringed and the ball's path; a kickoff's
// messages on a timeline, the one the finding is about in red. The caption goes below, painted by
// whoever writes the picture; a drawing keeps above `areaBottom`, the caption band's top.
#include <string>
#include <vector>

#include "flitpost/render/Picture.h"
#include "pictures/FindingRecord.h"

namespace sim {

// Finding pictures are this size, in pixels: small enough to sit beside an events file.
inline constexpr Vector2 kFindingPictureSize{960, 540};

inline constexpr flitpost::render::Rgba kExpectedColour{60, 230, 110, 255};  // green: what the game must draw
inline constexpr flitpost::render::Rgba kDrawnColour{255, 60, 220, 255};     // magenta: what it drew
inline constexpr flitpost::render::Rgba kMarkColour{255, 40, 40, 255};       // red: what the finding is about

// Widths of an outline picture's lines, in pixels: every line, and the offending one.
inline constexpr float kExpectedWidth = 6.0f;
inline constexpr float kDrawnWidth = 2.5f;
inline constexpr float kOffendingExpectedWidth = 11.0f;
inline constexpr float kOffendingDrawnWidth = 5.0f;

// A line of text at a place of the picture (its top-left corner), in a colour.
struct PictureLabel {
    flitpost::render::Point at;
    std::string text;
    flitpost::render::Rgba colour{255, 255, 255, 255};
};

struct FindingDrawing {
    flitpost::render::Picture picture;
    std::vector<PictureLabel> labels;
};

// Where an outline frame's pixels lie in the picture: the part of the frame holding its expected
// and drawn lines (within the frame), with a margin, as large as fits above `areaBottom`.
struct FrameFit {
    float scale = 1.0f;
    flitpost::render::Point offset;
    flitpost::render::Point Map(Vector2F p) const { return {offset.X + scale * p.X, offset.Y + scale * p.Y}; }
};
FrameFit FitFrame(const OutlineFrameSeen& frame, Vector2 size, float areaBottom);

// The camera a wall scene is seen with: face on to the wall, centred on its relocated goal (on the
// first point where the end is off), far enough back to show the goal and what is around it.
host::CameraPose WallSceneCamera(const WallScene& wall);

// `lineHeight`: the labels' line height, for a timeline's rows.
FindingDrawing DrawFinding(const FindingRecord& record, Vector2 size, float areaBottom, float lineHeight);

}  // namespace sim
