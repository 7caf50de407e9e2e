#pragma once
#include <cstdint>

#include "SdkExport.h"

// Every game object reaches a plugin as a handle: a plain number that the host resolves through its
// own table of live objects. A handle of 0, an unknown one or one whose object is gone reads as null;
// calls on a null handle do nothing and return zero values.
class QUORVEL_SDK_API ObjectWrapper {
public:
    explicit ObjectWrapper(std::uintptr_t address = 0) : memory_address(address) {}

    std::uintptr_t memory_address;
};
