#pragma once
#include "ActorWrapper.h"
#include "GameStringWrapper.h"

// A player of a match, as one game sees it.
class QUORVEL_SDK_API PlayerReplicationInfoWrapper : public ActorWrapper {
public:
    explicit PlayerReplicationInfoWrapper(std::uintptr_t address = 0) : ActorWrapper(address) {}

    GameStringWrapper GetPlayerName() const;
};

class QUORVEL_SDK_API PriWrapper : public PlayerReplicationInfoWrapper {
public:
    explicit PriWrapper(std::uintptr_t address = 0) : PlayerReplicationInfoWrapper(address) {}
};
