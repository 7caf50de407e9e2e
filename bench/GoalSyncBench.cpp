// Receiving one goal message as the game does: the relay sets NETCODE_Message_In, the host calls
// the plugin's change listener, and the message goes through ReceiveMessage, ParseMessage and
// OnNetcodeMessage into the goal state. The plugin object is built into the benchmark so the
// applied state can be checked; the relay stand-in is the real one.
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

class ReceiveStage {
public:
    ReceiveStage() {
        game_.InstallPluginFile(NETCODE_MODULE_PATH, "NetcodePlugin");
        loaded_ = game_.LoadPlugin("NetcodePlugin");
        host::World& world = game_.world();
        world.StartLocalMatch();
        world.AddPlayer(1, "Host", host::Team::Blue);
        world.AddPlayer(2, "Other", host::Team::Orange);
        world.SetLocalPlayer(1);
        // Loaded after the relay, so that its relay search connects at once.
        plugin_ = std::make_unique<InProcessFlitpost>(game_, true);
        messageIn_ = game_.cvars().Find("NETCODE_Message_In");
        envelope_ = "[Flitpost][" + std::to_string(world.PlayerHandle(1)) + "]bgoalx-1200z900";
    }

    bool ready() const { return loaded_ && messageIn_ != nullptr; }
    void Receive() { messageIn_->SetText(envelope_); }

private:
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

}  // namespace
