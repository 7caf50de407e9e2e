// One simulated second of the default match: three games (the match host's and two online
// clients) joined by the relay, 120 ticks, the car-input event for every car in every game, the
// ball in flight; no frames drawn.
#include <benchmark/benchmark.h>

#include "src/SimulatedMatch.h"
#include "support/TempFolder.h"

namespace {

void BM_SimulatedMatchSecond(benchmark::State& state) {
    TempFolder folder("bench-sim");
    sim::SimOptions options;
    sim::SimulatedMatch match(options, {FLITPOST_MODULE_PATH, NETCODE_MODULE_PATH}, folder.path());
    match.Kickoff();
    match.TickFor(0.1);  // the kickoff's messages arrive
    host::World& world = match.authority();
    for (auto _ : state) {
        // A long shot across the field that the side walls and floor keep in play for the second.
        world.PlaceBall({0.0f, 0.0f, 300.0f});
        world.SetBallVelocity({1500.0f, 2500.0f, 900.0f});
        for (int tick = 0; tick < 120; ++tick) match.Tick();
        for (int game = 0; game < match.GameCount(); ++game) match.game(game).world().ClearEvents();
    }
    state.counters["simulated_seconds_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulatedMatchSecond)->Unit(benchmark::kMicrosecond);

}  // namespace
