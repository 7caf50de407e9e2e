#include "BallPhysics.h"

#include <cmath>

#include "Arena.h"

namespace host {

namespace {

using namespace arena;

constexpr float kGoalLineCrossedY = kBackWallY + kBallRadius;  // centre of a ball wholly past it

// Turns the velocity part `speed` back from a surface and puts the ball against it.
void Bounce(float& position, float& speed, float contactPosition) {
    position = contactPosition;
    speed = -speed * kBounceRestitution;
}

}  // namespace

bool InsideGoalMouth(const Vector& location) {
    return std::fabs(location.X) < kGoalMouthHalfWidth && location.Z < kGoalMouthHeight;
}

ContactResult ResolveContacts(BallState& ball) {
    ContactResult result;
    Vector& at = ball.location;
    Vector& v = ball.velocity;

    // Back walls: outside the goal mouth the wall sends the ball back; inside it the ball goes on
    // into the goal, and counts once it is wholly behind the line while still moving outward (a
    // ball sent back from there, by a plugin say, is on its way out of the goal, not into it).
    const int end = at.Y > 0.0f ? 1 : 0;
    const float outward = end == 1 ? 1.0f : -1.0f;
    const float depth = at.Y * outward;  // distance from the centre line towards this end's wall
    if (depth >= kGoalLineCrossedY && v.Y * outward > 0.0f && InsideGoalMouth(at)) {
        result = {ContactKind::GoalMouth, end};
        return result;
    }
    if (depth > kBackWallContactY && v.Y * outward > 0.0f && !InsideGoalMouth(at)) {
        Bounce(at.Y, v.Y, kBackWallContactY * outward);
        result = {ContactKind::BackWall, end};
    }

    bool touched = false;
    if (at.X > kSideWallX - kBallRadius && v.X > 0.0f) {
        Bounce(at.X, v.X, kSideWallX - kBallRadius);
        touched = true;
    } else if (at.X < -(kSideWallX - kBallRadius) && v.X < 0.0f) {
        Bounce(at.X, v.X, -(kSideWallX - kBallRadius));
        touched = true;
    }
    if (at.Z < kBallRadius && v.Z < 0.0f) {
        Bounce(at.Z, v.Z, kBallRadius);
        if (v.Z < kRestSpeed) v.Z = 0.0f;
        touched = true;
    } else if (at.Z > kCeilingZ - kBallRadius && v.Z > 0.0f) {
        Bounce(at.Z, v.Z, kCeilingZ - kBallRadius);
        touched = true;
    }
    if (touched && result.kind == ContactKind::None) result.kind = ContactKind::Wall;
    return result;
}

void Integrate(BallState& ball, float seconds) {
    Vector& at = ball.location;
    Vector& v = ball.velocity;
    const bool restingOnFloor = at.Z <= kBallRadius && v.Z == 0.0f;
    if (restingOnFloor) {
        at.Z = kBallRadius;
    } else {
        v.Z -= kGravity * seconds;
    }
    at = at + v * seconds;
}

}  // namespace host
