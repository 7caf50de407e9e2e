#pragma once
#include <string>

#include "ObjectWrapper.h"

// The host's text handle (a player name, for instance).
class QUORVEL_SDK_API GameStringWrapper : public ObjectWrapper {
public:
    explicit GameStringWrapper(std::uintptr_t address = 0) : ObjectWrapper(address) {}

    bool IsNull() const;
    std::string ToString() const;
};
