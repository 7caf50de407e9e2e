// The ball rule as the game runs it: one car-input event through the stand-in host's hooks into the
// plugin's CheckBallAtGoals. The plugin object is built into the benchmark so that the switches and
// spots can be set directly.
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

class BallRuleStage {
public:
    BallRuleStage() {
        host::World& world = game_.world();
        world.StartLocalMatch();
        world.AddPlayer(1, "Bench", host::Team::Blue);
        car_ = world.CarHandle(1);
        plugin_state::backWallLocation = 5015;
        plugin_state::orangeGoalEnabled = true;
        plugin_state::blueGoalEnabled = true;
        plugin_state::orangeGoalLocation = {1500.0f, 5015.0f, 1000.0f};
        plugin_state::blueGoalLocation = {-1500.0f, 5015.0f, 1000.0f};
    }
    ~BallRuleStage() {
        plugin_state::orangeGoalEnabled = false;
        plugin_state::blueGoalEnabled = false;
    }

    host::World& world() { return game_.world(); }
    void FireCarInput() { game_.FireEvent(eventName_, car_); }

private:
    TempFolder folder_{"bench-ball-rule"};
    host::Host game_{{folder_.path(), "bench"}};
    InProcessFlitpost plugin_{game_, true};
    std::uintptr_t car_ = 0;
    const std::string eventName_ = host::kCarInputEvent;
};

enum class BallAt { Midfield, PastSwitchedOnWall };

// Midfield, the common case: nothing to do. Past a switched-on back wall, outside the relocated
// goal: every call sends the ball back, so the outward velocity is restored and the world's event
// list emptied each round (a few ns of the figure).
void BM_CheckBallAtGoals(benchmark::State& state, BallAt where) {
    BallRuleStage stage;
    host::World& world = stage.world();
    if (where == BallAt::Midfield) {
        world.PlaceBall({300.0f, -200.0f, 400.0f});
        world.SetBallVelocity({800.0f, 1200.0f, -50.0f});
        for (auto _ : state) stage.FireCarInput();
        if (world.BallVelocity().Y <= 0.0f) state.SkipWithError("the ball was touched");
        return;
    }
    const Vector outward{100.0f, 1500.0f, 0.0f};
    world.PlaceBall({0.0f, 5050.0f, 200.0f});
    for (auto _ : state) {
        world.SetBallVelocity(outward);
        stage.FireCarInput();
        world.ClearEvents();
    }
    if (world.BallVelocity().Y >= 0.0f) state.SkipWithError("the ball was not sent back");
}
BENCHMARK_CAPTURE(BM_CheckBallAtGoals, Midfield, BallAt::Midfield);
BENCHMARK_CAPTURE(BM_CheckBallAtGoals, PastSwitchedOnWall, BallAt::PastSwitchedOnWall);

}  // namespace
