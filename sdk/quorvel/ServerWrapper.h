#pragma once
#include "ActorWrapper.h"
#include "ArrayWrapper.h"
#include "BallWrapper.h"
#include "GameSettingPlaylistWrapper.h"
#include "GoalWrapper.h"
#include "PriWrapper.h"

// A running match as one game sees it.
class QUORVEL_SDK_API GameEventWrapper : public ActorWrapper {
public:
    explicit GameEventWrapper(std::uintptr_t address = 0) : ActorWrapper(address) {}

    GameSettingPlaylistWrapper GetPlaylist() const;
    // The players taking part in the match, as this game sees them.
    ArrayWrapper<PriWrapper> GetPRIs() const { return {memory_address, ArrayKind::Players}; }
};

class QUORVEL_SDK_API ServerWrapper : public GameEventWrapper {
public:
    explicit ServerWrapper(std::uintptr_t address = 0) : GameEventWrapper(address) {}

    BallWrapper GetBall() const;
    // Index 0 is the goal at the negative-Y end, index 1 the one at the positive-Y end.
    ArrayWrapper<GoalWrapper> GetGoals() const { return {memory_address, ArrayKind::Goals}; }
};
