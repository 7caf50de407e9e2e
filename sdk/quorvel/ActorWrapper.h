/*
 * Adds an actor's location and velocity to the plain object handle; a wrapper tests true exactly
 * when IsNull is false.
 */
#pragma once
#include "ObjectWrapper.h"
#include "ValueTypes.h"

class QUORVEL_SDK_API ActorWrapper : public ObjectWrapper {
public:
    explicit ActorWrapper(std::uintptr_t address = 0) : ObjectWrapper(address) {}

    bool IsNull() const;
    explicit operator bool() const { return !IsNull(); }

    Vector GetLocation() const;
    Vector GetVelocity() const;
    void SetVelocity(Vector velocity);
};
