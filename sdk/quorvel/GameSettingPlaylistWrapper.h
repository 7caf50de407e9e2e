/*
 * A match's playlist handle; a null one gives id 0, so test for null first.
 */
#pragma once
#include "ObjectWrapper.h"

class QUORVEL_SDK_API GameSettingPlaylistWrapper : public ObjectWrapper {
public:
    explicit GameSettingPlaylistWrapper(std::uintptr_t address = 0) : ObjectWrapper(address) {}

    bool IsNull() const;
    explicit operator bool() const { return !IsNull(); }
    int GetPlaylistId() const;
};
