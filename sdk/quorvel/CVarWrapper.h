#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "SdkExport.h"
#include "ValueTypes.h"

// A settings variable of the host. The handle also carries the plugin that obtained it, so that the
// host can drop that plugin's listeners when it unloads the plugin.
class QUORVEL_SDK_API CVarWrapper {
public:
    using ChangeListener = std::function<void(std::string oldValue, CVarWrapper cvar)>;

    CVarWrapper() = default;
    CVarWrapper(std::uintptr_t address, std::uint64_t owner) : memory_address(address), owner_(owner) {}

    bool IsNull() const;
    explicit operator bool() const { return !IsNull(); }

    std::string getCVarName() const;
    int getIntValue() const;
    float getFloatValue() const;
    bool getBoolValue() const;
    std::string getStringValue() const;
    // Colours are written as "#RRGGBBAA" and kept as 0 to 255 floats.
    LinearColor getColorValue() const;

    void setValue(int value);
    void setValue(float value);
    void setValue(const std::string& value);
    void setValue(const char* value) { setValue(std::string(value)); }
    void setValue(LinearColor value);

    // Called after every set, also when the value stays the same.
    void addOnValueChanged(ChangeListener listener);
    // Keeps *target equal to the variable's int value.
    void bindTo(std::shared_ptr<int> target);

    std::uintptr_t memory_address = 0;

private:
    std::uint64_t owner_ = 0;
};
