// A second plugin for the tests of the host's plugin boundary. It registers one callback of every
// kind; the callback of the kind named by `meddler_in` runs the console command `meddler_command`
// (say "plugin unload Flitpost"), writes a line that shows it carried on afterwards, and throws
// when `meddler_throws` is 1.
//   meddler_in: "listener" (its own `meddler_poke` and, when the relay is loaded first,
//   NETCODE_Message_Out), "hook" (kickoff countdown), "caller hook" (car input), "timer" (2.0 s
//   after load), "deferred" (the first tick after load), "draw" (every frame).
#include <memory>
#include <stdexcept>
#include <string>

#include "quorvel/Quorvel.h"
#include "quorvel/plugin/PluginDeclaration.h"

namespace {

class MeddlerPlugin final : public Quorvel::Plugin::QuorvelPlugin {
public:
    void onLoad() override {
        auto cvars = hostCvars;
        cvars->registerCvar("meddler_in", "", "kind of callback that meddles");
        cvars->registerCvar("meddler_command", "", "console command run there");
        cvars->registerCvar("meddler_throws", "0", "1: throw after the command");
        const auto listener = [this](std::string, CVarWrapper) { Meddle("listener"); };
        cvars->registerCvar("meddler_poke", "0", "set to run the listener").addOnValueChanged(listener);
        CVarWrapper relayOut = cvars->getCvar("NETCODE_Message_Out");
        if (!relayOut.IsNull()) relayOut.addOnValueChanged(listener);

        hostGame->HookEventPost("Function GameEvent_Soccar_TA.Countdown.BeginState",
                                [this](const std::string&) { Meddle("hook"); });
        hostGame->HookEventWithCallerPost<CarWrapper>(
            "Function TAGame.Car_TA.SetVehicleInput",
            [this](CarWrapper, void*, const std::string&) { Meddle("caller hook"); });
        hostGame->SetTimeout([this](GameWrapper*) { Meddle("timer"); }, 2.0f);
        hostGame->Execute([this](GameWrapper*) { Meddle("deferred"); });
        hostGame->RegisterDrawable([this](CanvasWrapper) { Meddle("draw"); });
    }

private:
    void Meddle(const std::string& kind) {
        // Copies: the command may unload plugins whose variables these are.
        auto cvars = hostCvars;
        if (cvars->getCvar("meddler_in").getStringValue() != kind) return;
        const std::string command = cvars->getCvar("meddler_command").getStringValue();
        const bool throws = cvars->getCvar("meddler_throws").getBoolValue();
        if (!command.empty()) cvars->executeCommand(command, false);
        cvars->log("meddler carried on after its " + kind);
        if (throws) throw std::runtime_error("meddler failed on purpose");
    }
};

}  // namespace

QUORVEL_PLUGIN(MeddlerPlugin, Quorvel::Plugin::PluginInfo{}.TypeName("MeddlerPlugin").Title("Meddler").Version("1.0"));
