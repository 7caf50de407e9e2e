// The ball rule as the game runs it: one car-input event through the stand-in host's hooks into the
// plugin's CheckBallAtGoals. The plugin object is built into the benchmark so that the switches and
// spots can be set directly. The floor is a hook of the same kind that makes only the host calls
// the rule must make, in its order, and nothing else.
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

// What the car-input hook runs: the plugin's ball rule, or the floor's host calls alone.
enum class OnCarInput { BallRule, HostCallsOnly };

class BallRuleStage {
public:
    explicit BallRuleStage(OnCarInput onCarInput = OnCarInput::BallRule)
        : plugin_(game_, onCarInput == OnCarInput::BallRule) {
        if (onCarInput == OnCarInput::HostCallsOnly) HookHostCallsOnly();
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
    // The rule's host calls for a ball past the positive-Y wall or at midfield: the match (replay,
    // online, local match, truth test), its ball and test, the goal count, the ball's location and
    // velocity; past a switched-on wall outside the goal, the rebound.
    void HookHostCallsOnly() {
        auto game = game_.MakeGameWrapper(floorOwner_);
        game->HookEventWithCallerPost<CarWrapper>(
            host::kCarInputEvent, [game](CarWrapper, void*, const std::string&) {
                benchmark::DoNotOptimize(game->IsInReplay());
                benchmark::DoNotOptimize(game->IsInOnlineGame());
                const ServerWrapper server = game->GetGameEventAsServer();
                if (!server) return;
                BallWrapper ball = server.GetBall();
                if (!ball) return;
                if (server.GetGoals().Count() < 2) return;
                const Vector location = ball.GetLocation();
                const Vector velocity = ball.GetVelocity();
                if (location.Y > 5015.0f && velocity.Y > 0.0f)
                    ball.SetVelocity({velocity.X, -velocity.Y, velocity.Z});
            });
    }

    TempFolder folder_{"bench-ball-rule"};
    host::Host game_{{folder_.path(), "bench"}};
    std::uint64_t floorOwner_ = host::PluginLoader::NewOwnerId();
    InProcessFlitpost plugin_;
    std::uintptr_t car_ = 0;
    const std::string eventName_ = host::kCarInputEvent;
};

enum class BallAt { Midfield, PastSwitchedOnWall };

// Midfield, the common case: nothing to do. Past a switched-on back wall, outside the relocated
// goal: every call sends the ball back, so the outward velocity is restored and the world's event
// list emptied each round (a few ns of the figure).
void RunBallAt(benchmark::State& state, BallAt where, OnCarInput onCarInput) {
    BallRuleStage stage(onCarInput);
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

void BM_CheckBallAtGoals(benchmark::State& state, BallAt where) {
    RunBallAt(state, where, OnCarInput::BallRule);
}
BENCHMARK_CAPTURE(BM_CheckBallAtGoals, Midfield, BallAt::Midfield);
BENCHMARK_CAPTURE(BM_CheckBallAtGoals, PastSwitchedOnWall, BallAt::PastSwitchedOnWall);

void BM_CheckBallAtGoalsHostCalls(benchmark::State& state, BallAt where) {
    RunBallAt(state, where, OnCarInput::HostCallsOnly);
}
BENCHMARK_CAPTURE(BM_CheckBallAtGoalsHostCalls, Midfield, BallAt::Midfield);
BENCHMARK_CAPTURE(BM_CheckBallAtGoalsHostCalls, PastSwitchedOnWall, BallAt::PastSwitchedOnWall);

}  // namespace
