#pragma once
// The ball's motion in the arena: pure functions on the ball's place and velocity.
//
// A step first resolves the contacts the ball made during the previous step, then applies gravity and
// moves it. Resolving late means that a ball which reached a wall is seen there, still moving
// outward, by whatever runs between two steps (the car-input hooks).
#include "quorvel/ValueTypes.h"

namespace host {

struct BallState {
    Vector location;
    Vector velocity;
};

enum class ContactKind {
    None,
    Wall,       // floor, ceiling or a side wall sent the ball back
    BackWall,   // a back wall outside the game's own goal mouth sent it back
    GoalMouth,  // the ball, moving outward, went wholly behind a back wall inside the goal mouth:
                // a goal there
};

struct ContactResult {
    ContactKind kind = ContactKind::None;
    int goalIndex = -1;  // BackWall, GoalMouth: 0 for the negative-Y end, 1 for the positive-Y end
};

// True when the ball's centre lies inside the game's own goal mouth of either end, across and up.
bool InsideGoalMouth(const Vector& location);

// Sends the ball back from every surface it touches while moving into it, or reports the goal it
// went into. The most telling contact is reported: a goal before a back wall before any other.
ContactResult ResolveContacts(BallState& ball);

// Gravity and motion over `seconds`; a ball that has come to rest on the floor stays there.
void Integrate(BallState& ball, float seconds);

}  // namespace host
