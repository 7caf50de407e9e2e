// One simulated second of a match: the default three games (the match host's and two online
// clients), and sixteen, joined by the relay, 120 ticks, the car-input event for every car in every
// game (every game sees every player's car, so sixteen games make 256 car-input events a tick), the
// ball in flight; no frames drawn. simulated_seconds_per_second is how many times faster than real
// time the match runs.
#include <benchmark/benchmark.h>

#include "match/SimulatedMatch.h"
#include "support/TempFolder.h"

namespace {

void BM_SimulatedMatchSecond(benchmark::State& state) {
    TempFolder folder("bench-sim");
    sim::SimOptions options;
    options.games = static_cast<int>(state.range(0));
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
BENCHMARK(BM_SimulatedMatchSecond)->ArgName("games")->Arg(3)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
