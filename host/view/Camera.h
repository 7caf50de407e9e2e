#pragma once
// The game's camera: where the player looks from. One per game, owned by the View.
#include <cstdint>

#include "../world/Actor.h"
#include "quorvel/ValueTypes.h"

namespace host {

// Where a camera stands and looks. Rotation: zero looks along +X with +Y to the right and +Z up;
// 65536 units per turn; positive Yaw turns from +X towards +Y, positive Pitch looks up, Roll turns
// about the forward axis.
struct CameraPose {
    Vector location;
    Rotator rotation;
    float fovDegrees = 90.0f;  // horizontal field of view
};

// The camera as plugins reach it: an actor (ActorWrapper::GetLocation gives its location) of kind
// ObjectKind::Camera, with a rotation and a field of view.
class Camera : public Actor {
public:
    explicit Camera(const CameraPose& pose) : entry_(ObjectKind::Camera, this) { SetPose(pose); }

    void SetPose(const CameraPose& pose) {
        location = pose.location;
        rotation = pose.rotation;
        fovDegrees = pose.fovDegrees;
    }
    CameraPose Pose() const { return {location, rotation, fovDegrees}; }
    std::uintptr_t handle() const { return entry_.handle(); }
    // The camera is placed, never pushed.
    void RequestVelocity(const Vector&) override {}

    Rotator rotation;
    float fovDegrees = 90.0f;

private:
    ActorEntry entry_;
};

}  // namespace host
