#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "ObjectWrapper.h"
#include "plugin/LoadedPlugin.h"

class QUORVEL_SDK_API PluginManagerWrapper : public ObjectWrapper {
public:
    explicit PluginManagerWrapper(std::uintptr_t address = 0) : ObjectWrapper(address) {}

    bool IsNull() const;
    // The host's list of loaded plugins, in load order; null for a null manager.
    std::vector<std::shared_ptr<Quorvel::Plugin::LoadedPlugin>>* GetLoadedPlugins() const;
};
