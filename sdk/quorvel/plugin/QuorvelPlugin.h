#pragma once
#include <memory>

#include "../CVarManagerWrapper.h"
#include "../GameWrapper.h"
#include "../SdkExport.h"

namespace Quorvel::Plugin {

// Base of every plugin. The host sets both references before it calls onLoad.
class QUORVEL_SDK_API QuorvelPlugin {
public:
    QuorvelPlugin();
    QuorvelPlugin(const QuorvelPlugin& other);
    QuorvelPlugin(QuorvelPlugin&& other) noexcept;
    QuorvelPlugin& operator=(const QuorvelPlugin& other);
    QuorvelPlugin& operator=(QuorvelPlugin&& other) noexcept;
    // Not virtual, as the host's interface has it: the host owns plugins through shared
    // references, which delete through the type they were created with.
    ~QuorvelPlugin();

    virtual void onLoad();
    virtual void onUnload();

    std::shared_ptr<CVarManagerWrapper> hostCvars;
    std::shared_ptr<GameWrapper> hostGame;
};

}  // namespace Quorvel::Plugin
