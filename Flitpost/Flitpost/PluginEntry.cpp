// The library's entry points: the registration record the host reads, and the two functions it
// points to.
#include "PluginEntry.h"

#include "Flitpost.h"
#include "ModuleState.h"

namespace {
// Declared before moduleCvars: when the library is unloaded, moduleCvars is released first.
std::shared_ptr<Quorvel::Plugin::QuorvelPlugin> pluginInstance;
}  // namespace

namespace plugin_state {
std::shared_ptr<CVarManagerWrapper> moduleCvars;
}

const PluginExportRecord exports = {
    kPluginInterfaceRevision,
    0,
    __FILE__,
    "Flitpost",
    "Flit Post",
    "1.0.0.53",
    1,
    0,
    &getPlugin,
    &deleteMe,
};

std::shared_ptr<Quorvel::Plugin::QuorvelPlugin>* getPlugin() {
    if (pluginInstance) return &pluginInstance;
    // Not make_shared: the count lives apart from the object.
    pluginInstance = std::shared_ptr<Quorvel::Plugin::QuorvelPlugin>(new Flitpost());
    return &pluginInstance;
}

void deleteMe() {
    if (!pluginInstance) return;
    // Empty the module's reference before the object can be destroyed.
    std::shared_ptr<Quorvel::Plugin::QuorvelPlugin> released = std::move(pluginInstance);
    pluginInstance.reset();
    released.reset();
}
