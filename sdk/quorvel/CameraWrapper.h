#pragma once
#include "ActorWrapper.h"

// The game's view. Zero rotation looks along +X with +Y to the right and +Z up.
class QUORVEL_SDK_API CameraWrapper : public ActorWrapper {
public:
    explicit CameraWrapper(std::uintptr_t address = 0) : ActorWrapper(address) {}

    Rotator GetRotation() const;
    // Horizontal field of view, degrees.
    float GetFOV() const;
};
