// A minimal plugin for the loader's tests. It registers one of everything a plugin can register and
// logs a line whenever one of them runs, so a test can tell whether the host still calls it.
// PROBE_REVISION sets the interface revision it declares; PROBE_NO_RECORD leaves the record out.
#include <memory>
#include <string>

#include "quorvel/Quorvel.h"
#include "quorvel/plugin/PluginDeclaration.h"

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

}  // namespace

QUORVEL_PLUGIN_ENTRY_POINTS(ProbePlugin)

#ifndef PROBE_NO_RECORD
QUORVEL_PLUGIN_RECORD(Quorvel::Plugin::PluginInfo{}
                          .Revision(PROBE_REVISION)
                          .TypeName("ProbePlugin")
                          .Title("Probe")
                          .Version("1.0"));
#endif
