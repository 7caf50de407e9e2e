#pragma once
#include <memory>
#include <string>

#include "PluginExportRecord.h"

namespace Quorvel::Plugin {

// One entry of the host's list of loaded plugins.
struct LoadedPlugin {
    const PluginExportRecord* exportRecord = nullptr;  // first member: plugins read it
    std::string fileName;
    std::shared_ptr<QuorvelPlugin> instance;
};

}  // namespace Quorvel::Plugin
