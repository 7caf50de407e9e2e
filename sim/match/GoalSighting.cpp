/*
 * Recovers goal positions from rendered frames by geometry: both ends of a drawn line are cast
 * back through the camera onto the wall plane, and the box around those points gives the goal's
 * centre and size. SightGoals turns the game's camera to each wall, renders, reads, then restores
 * the camera. SightDrawnGoals does so with the game's current settings, while SightedInFrames
 * reads existing frames and leaves the camera alone.
 */
#include "match/GoalSighting.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/view/Projection.h"
#include "match/WallView.h"
#include "model/Angles.h"

namespace sim {

namespace {


// The world point on the plane Y = planeY that lands on screen point `screen`.
std::optional<Vector> Unproject(const host::CameraPose& pose, Vector2 canvas, Vector2F screen,
                                double planeY) {
    const host::Axes3 axes = host::CameraAxesOf(pose.rotation);
    // Focal length in pixels from the horizontal field of view: a canvas 1920 wide at 90 degrees
    // gives 960, so screen X 1440 lies 0.5 across per unit forward.
    const double focal = 0.5 * canvas.X / std::tan(0.5 * pose.fovDegrees * kPi / 180.0);
    const double across = (screen.X - 0.5 * canvas.X) / focal;
    const double down = (screen.Y - 0.5 * canvas.Y) / focal;
    double direction[3];
    for (int i = 0; i < 3; ++i)
        direction[i] = axes.forward[i] + axes.right[i] * across - axes.up[i] * down;
    // A ray parallel to the plane has no single crossing point, and the division below needs a
    // nonzero divisor.
    if (std::fabs(direction[1]) < 1e-12) return std::nullopt;
    const double t = (planeY - pose.location.Y) / direction[1];
    // Zero or negative t puts the plane at or behind the camera; the negated test refuses NaN as
    // well.
    if (!(t > 0.0)) return std::nullopt;
    return Vector{static_cast<float>(pose.location.X + direction[0] * t), static_cast<float>(planeY),
                  static_cast<float>(pose.location.Z + direction[2] * t)};
}

// The camera stands at most this far in front of the plane it reads.
constexpr int kReadingDistance = 5000;

SightedGoal ReadEnd(const host::FrameRecord& frame, int wallY);

SightedGoal SightEnd(host::Host& game, int end, int backWall) {
    const int wallY = end * backWall;
    const int yaw = EndSign(end) * 16384;
    // On the plane's side of the centre line, so the other end's plane is behind the camera.
    const float cameraY = static_cast<float>(end * (backWall - kReadingDistance));
    const host::CameraPose facing{{0.0f, cameraY, 1000.0f}, {0, yaw, 0}, 90.0f};
    game.view().SetCamera(facing);
    return ReadEnd(game.RenderFrame(), wallY);
}

SightedGoal ReadEnd(const host::FrameRecord& frame, int wallY) {
    SightedGoal goal;
    // The bounds start inverted, so the first point sets both sides.
    float minX = std::numeric_limits<float>::max(), maxX = -minX;
    float minZ = minX, maxZ = -minX;
    for (const host::DrawnLine& line : frame.lines) {
        for (const Vector2F& end : {line.start, line.end}) {
            const auto point = Unproject(frame.camera, frame.size, end, wallY);
            if (!point) continue;
            goal.drawn = true;
            minX = std::min(minX, point->X);
            maxX = std::max(maxX, point->X);
            minZ = std::min(minZ, point->Z);
            maxZ = std::max(maxZ, point->Z);
        }
    }
    if (goal.drawn) {
        // Middle of the box, not the mean of the points, so corners shared by several lines do not
        // pull it: X from 107 to 1893 gives 1000.
        goal.x = static_cast<int>(std::lround(0.5f * (minX + maxX)));
        goal.z = static_cast<int>(std::lround(0.5f * (minZ + maxZ)));
        goal.width = maxX - minX;
        goal.height = maxZ - minZ;
    }
    return goal;
}

}  // namespace

SightedGoals SightGoals(host::Host& game, int backWall) {
    const host::Camera* camera = game.view().camera();
    const std::optional<host::CameraPose> before =
        camera ? std::optional<host::CameraPose>(camera->Pose()) : std::nullopt;
    SightedGoals goals;
    // Returns before the camera is touched, so there is nothing to restore.
    if (!OutlinesReadable(backWall)) return goals;
    goals.negativeY = SightEnd(game, -1, backWall);
    goals.positiveY = SightEnd(game, 1, backWall);
    if (before) game.view().SetCamera(*before);
    else game.view().RemoveCamera();
    return goals;
}

std::optional<SightedGoals> SightedInFrames(const GameWallFrames& frames) {
    if (!frames.settings.render || !frames.oneAtATime) return std::nullopt;
    SightedGoals goals;
    goals.negativeY = ReadEnd(frames.Facing(-1), -frames.settings.backWall);
    goals.positiveY = ReadEnd(frames.Facing(1), frames.settings.backWall);
    return goals;
}

std::optional<SightedGoals> SightDrawnGoals(host::Host& game) {
    const OutlineSettings settings = ReadOutlineSettings(game);
    // Tested here as well, because SightGoals answers an unreadable wall with two undrawn goals,
    // which would look like a wall without outlines.
    if (!settings.render || !OutlinesReadable(settings.backWall)) return std::nullopt;
    return SightGoals(game, settings.backWall);
}

}  // namespace sim
