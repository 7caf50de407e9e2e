#pragma once
#include "ObjectWrapper.h"

// One of the match's goal objects; scoring into it counts for the team that attacks it.
class QUORVEL_SDK_API GoalWrapper : public ObjectWrapper {
public:
    explicit GoalWrapper(std::uintptr_t address = 0) : ObjectWrapper(address) {}

    bool IsNull() const;
    explicit operator bool() const { return !IsNull(); }
};
