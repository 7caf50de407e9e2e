#pragma once
#include <cstdint>
#include <string>

#include "CVarWrapper.h"
#include "SdkExport.h"

// The host's settings variables, console commands and console log, as one plugin reaches them.
class QUORVEL_SDK_API CVarManagerWrapper {
public:
    CVarManagerWrapper(std::uintptr_t host, std::uint64_t owner) : host_(host), owner_(owner) {}

    // `searchable` lists the variable in the host's search; `save` makes the host keep its value in
    // the host folder's config across restarts. A value outside an enabled bound is clamped.
    CVarWrapper registerCvar(const std::string& name, const std::string& defaultValue,
                             const std::string& description = "", bool searchable = true,
                             bool hasMin = false, float min = 0.0f, bool hasMax = false,
                             float max = 0.0f, bool save = true);
    // A null wrapper when no variable of that name exists.
    CVarWrapper getCvar(const std::string& name);
    void log(const std::string& text);
    void executeCommand(const std::string& command, bool log = true);

private:
    std::uintptr_t host_;
    std::uint64_t owner_;
};
