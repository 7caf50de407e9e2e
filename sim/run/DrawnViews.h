#pragma once
// The cameras a run judges every game's outlines from at a kickoff's end, beside the two that face
// the walls whole: drawn from the seed and the kickoff alone, anywhere a player's camera may be.
// Some stand close to a back wall, so that the near distance cuts a goal; some face a wall with a
// goal half out of view, so that the view's sides cut it; the rest stand anywhere in the field
// looking anywhere, follow the ball, or take the window's overview and orbit.
#include <cstdint>
#include <vector>

#include "host/view/Camera.h"
#include "model/GoalMessages.h"
#include "quorvel/ValueTypes.h"

namespace sim {

enum class ViewKind { Field, NearWall, CutGoal, BehindBall, Overview, Orbit };
const char* ViewKindName(ViewKind kind);

struct DrawnView {
    ViewKind kind = ViewKind::Field;
    host::CameraPose pose;
    Vector2 canvas{1920, 1080};
};

// `count` views for kickoff `kickoff`, aimed with the goals the match host holds (`held`) on its
// plane `backWall` and its ball at `ball`.
std::vector<DrawnView> DrawViews(std::uint32_t seed, int kickoff, int count, const HeldGoals& held, int backWall,
                                 const Vector& ball);

}  // namespace sim
