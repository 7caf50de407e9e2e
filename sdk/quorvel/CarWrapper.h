/*
 * Handle to a car actor that leads on to its player's handle.
 */
#pragma once
#include "ActorWrapper.h"
#include "PriWrapper.h"

class QUORVEL_SDK_API CarWrapper : public ActorWrapper {
public:
    explicit CarWrapper(std::uintptr_t address = 0) : ActorWrapper(address) {}

    PriWrapper GetPRI() const;
};
