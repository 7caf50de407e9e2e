#pragma once
// What the host draws of the arena for a picture: field outline, back walls, the game's own goal
// mouths and the ball, seen through a camera, plus the lines a frame's draw callbacks drew.
#include <optional>
#include <vector>

#include "flitpost/render/Picture.h"
#include "host/view/Camera.h"
#include "host/view/FrameRecord.h"

namespace sim {

// The arena seen with `pose` on a canvas of `size`, without the ball.
flitpost::render::Picture DrawArenaAlone(const host::CameraPose& pose, Vector2 size);

// The arena seen with `pose` on a canvas of `size`, with the ball at `ball`.
flitpost::render::Picture DrawArena(const host::CameraPose& pose, Vector2 size, const Vector& ball);

// Adds the ball's path through the world points, in order, as one line of `colour`.
void AddBallPath(const host::CameraPose& pose, Vector2 size, const std::vector<Vector>& path,
                 flitpost::render::Rgba colour, flitpost::render::Picture& picture);

// Adds a line through the world points, in order, of `colour` and `width` pixels.
void AddWorldLine(const host::CameraPose& pose, Vector2 size, const std::vector<Vector>& points,
                  flitpost::render::Rgba colour, float width, flitpost::render::Picture& picture);

// Where `point` lies on a canvas of `size` seen with `pose`; nothing when it is not in front of
// the camera.
std::optional<flitpost::render::Point> ProjectPoint(const host::CameraPose& pose, Vector2 size, const Vector& point);

// The colour of a drawn ball path.
inline constexpr flitpost::render::Rgba kBallPathColour{0, 230, 255, 255};

// Adds the lines plugins drew on a frame's canvas, in their colours and widths.
void AddFrameLines(const host::FrameRecord& frame, flitpost::render::Picture& picture);

}  // namespace sim
