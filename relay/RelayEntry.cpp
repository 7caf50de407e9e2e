// The relay library's registration record and the two functions it points to.
#include "RelayEntry.h"

#include "NetcodeRelay.h"

namespace {
std::shared_ptr<Quorvel::Plugin::QuorvelPlugin> pluginInstance;
}  // namespace

const PluginExportRecord exports = {
    kPluginInterfaceRevision,
    0,
    __FILE__,
    "NetcodePlugin",
    "Netcode Plugin",
    "1.0.0.0",
    1,
    0,
    &getPlugin,
    &deleteMe,
};

std::shared_ptr<Quorvel::Plugin::QuorvelPlugin>* getPlugin() {
    if (!pluginInstance) {
        // The deleter remembers the real type: the base has no virtual destructor.
        pluginInstance = std::shared_ptr<NetcodeRelay>(new NetcodeRelay());
    }
    return &pluginInstance;
}

void deleteMe() {
    std::shared_ptr<Quorvel::Plugin::QuorvelPlugin> released = std::move(pluginInstance);
    pluginInstance.reset();
}
