// A minimal plugin for the loader's tests. It registers one of everything a plugin can register and
// logs a line whenever one of them runs, so a test can tell whether the host still calls it.
// PROBE_REVISION sets the interface revision it declares; PROBE_NO_RECORD leaves the record out.
#include <memory>
#include <string>

#include "quorvel/Quorvel.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

int loadsOfThisLibrary = 0;

class ProbePlugin final : public Quorvel::Plugin::QuorvelPlugin {
public:
    void onLoad() override {
        ++loadsOfThisLibrary;
        auto cvars = hostCvars;
        CVarWrapper var = cvars->registerCvar("probe_loads", std::to_string(loadsOfThisLibrary),
                                              "loads of this library copy", true, false, 0, false,
                                              0, true);
        var.addOnValueChanged([cvars](std::string, CVarWrapper) { cvars->log("probe listener"); });
        var.bindTo(bound);
        hostGame->HookEventPost("probe event", [cvars](const std::string&) { cvars->log("probe hook"); });
        hostGame->SetTimeout([cvars](GameWrapper*) { cvars->log("probe timer"); }, 1.0f);
        hostGame->Execute([cvars](GameWrapper*) { cvars->log("probe deferred"); });
        hostGame->RegisterDrawable([cvars](CanvasWrapper) { cvars->log("probe draw"); });
    }
    std::shared_ptr<int> bound = std::make_shared<int>(0);
};

std::shared_ptr<Quorvel::Plugin::QuorvelPlugin> instance;

}  // namespace

PROBE_EXPORT std::shared_ptr<Quorvel::Plugin::QuorvelPlugin>* getPlugin() {
    if (!instance) instance = std::make_shared<ProbePlugin>();
    return &instance;
}

PROBE_EXPORT void deleteMe() { instance.reset(); }

#ifndef PROBE_NO_RECORD
PROBE_EXPORT const PluginExportRecord exports = {
    PROBE_REVISION, 0, __FILE__, "ProbePlugin", "Probe", "1.0", 1, 0, &getPlugin, &deleteMe,
};
#endif
