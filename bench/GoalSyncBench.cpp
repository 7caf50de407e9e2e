// Receiving one goal message as the game does: the relay sets NETCODE_Message_In, the host calls
// the plugin's change listener, and the message goes through ReceiveMessage, ParseMessage and
// OnNetcodeMessage into the goal state. The plugin object is built into the benchmark so the
// applied state can be checked; the relay stand-in is the real one. The floor is a listener of
// the same kind that makes only the host calls the receive path must make, and nothing else.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "Flitpost/Flitpost.h"
#include "Flitpost/ModuleState.h"
#include "host/Host.h"
#include "support/InProcessFlitpost.h"
#include "support/TempFolder.h"

namespace {

// What listens on NETCODE_Message_In: the plugin, or the floor's host calls alone.
enum class Listener { Plugin, HostCallsOnly };

class ReceiveStage {
public:
    explicit ReceiveStage(Listener listener = Listener::Plugin) {
        game_.InstallPluginFile(NETCODE_MODULE_PATH, "NetcodePlugin");
        loaded_ = game_.LoadPlugin("NetcodePlugin");
        host::World& world = game_.world();
        world.StartLocalMatch();
        world.AddPlayer(1, "Host", host::Team::Blue);
        world.AddPlayer(2, "Other", host::Team::Orange);
        world.SetLocalPlayer(1);
        // Loaded after the relay, so that its relay search connects at once.
        plugin_ = std::make_unique<InProcessFlitpost>(game_, listener == Listener::Plugin);
        messageIn_ = game_.cvars().Find("NETCODE_Message_In");
        if (listener == Listener::HostCallsOnly && messageIn_ != nullptr) ListenHostCallsOnly();
        envelope_ = "[Flitpost][" + std::to_string(world.PlayerHandle(1)) + "]bgoalx-1200z900";
    }

    bool ready() const { return loaded_ && messageIn_ != nullptr; }
    void Receive() { messageIn_->SetText(envelope_); }

private:
    // The receive path's host calls for an accepted message: the relay's variable looked up and
    // read, "message received" logged, the sender's null test, and the match (replay, online,
    // local match, truth test).
    void ListenHostCallsOnly() {
        const std::uint64_t owner = host::PluginLoader::NewOwnerId();
        std::shared_ptr<CVarManagerWrapper> cvars = game_.MakeCvarManager(owner);
        std::shared_ptr<GameWrapper> game = game_.MakeGameWrapper(owner);
        const PriWrapper sender(game_.world().PlayerHandle(1));
        cvars->getCvar("NETCODE_Message_In")
            .addOnValueChanged([cvars, game, sender](std::string, CVarWrapper) {
                const std::string text = cvars->getCvar("NETCODE_Message_In").getStringValue();
                benchmark::DoNotOptimize(text.data());
                cvars->log("message received");
                if (sender.IsNull()) return;
                benchmark::DoNotOptimize(game->IsInReplay());
                benchmark::DoNotOptimize(game->IsInOnlineGame());
                const ServerWrapper match = game->GetGameEventAsServer();
                benchmark::DoNotOptimize(static_cast<bool>(match));
            });
    }

    TempFolder folder_{"bench-goal-sync"};
    host::Host game_{{folder_.path(), "bench"}};
    std::unique_ptr<InProcessFlitpost> plugin_;
    host::CVar* messageIn_ = nullptr;
    std::string envelope_;
    bool loaded_ = false;
};

void BM_ReceiveGoalMessage(benchmark::State& state) {
    ReceiveStage stage;
    if (!stage.ready()) {
        state.SkipWithError("the relay stand-in did not load");
        return;
    }
    plugin_state::backWallLocation = 5015;
    plugin_state::blueGoalLocation = {};
    for (auto _ : state) stage.Receive();
    if (plugin_state::blueGoalLocation != Vector(-1200.0f, 5015.0f, 900.0f))
        state.SkipWithError("the message was not applied");
}
BENCHMARK(BM_ReceiveGoalMessage);

void BM_ReceiveGoalMessageHostCalls(benchmark::State& state) {
    ReceiveStage stage(Listener::HostCallsOnly);
    if (!stage.ready()) {
        state.SkipWithError("the relay stand-in did not load");
        return;
    }
    for (auto _ : state) stage.Receive();
}
BENCHMARK(BM_ReceiveGoalMessageHostCalls);

}  // namespace
