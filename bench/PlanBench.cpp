// A run's kickoffs drawn as each is reached: kickoff k costs the same to draw whatever k is (it is
// drawn from the seed and k alone), a run takes its kickoffs one after the other at a rate its
// length does not change, and its plan (what a header and a plan file hold) does not grow with it.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "record/PlanJson.h"
#include "run/RunPlan.h"

namespace {

// Every kind of step a drawn kickoff has: shots, a change at every other kickoff, views.
sim::RunPlan LongPlan(int kickoffs) {
    sim::SimOptions options;
    options.kickoffs = kickoffs;
    options.changeRate = 0.5;
    options.views = 2;
    return sim::DrawPlan(options);
}

// Kickoff k alone, as --play-kickoffs k or the shrink's cut of a long run draws it.
void BM_DrawKickoff(benchmark::State& state) {
    const int number = static_cast<int>(state.range(0));
    const sim::RunPlan plan = LongPlan(1000000);
    long long shots = 0;
    for (auto _ : state) {
        const sim::PlannedKickoff kickoff = sim::DrawKickoff(plan, number);
        shots += static_cast<long long>(kickoff.shots.size());
        benchmark::DoNotOptimize(shots);
    }
    if (shots != plan.drawn.shots * static_cast<long long>(state.iterations()))
        state.SkipWithError("a drawn kickoff lacks its shots");
}
BENCHMARK(BM_DrawKickoff)->ArgName("kickoff")->Arg(1)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The first thousand kickoffs of a run of `kickoffs`, as the runner takes them.
void BM_TakeKickoffs(benchmark::State& state) {
    const sim::RunPlan plan = LongPlan(static_cast<int>(state.range(0)));
    constexpr int kTaken = 1000;
    long long taken = 0;
    for (auto _ : state) {
        sim::PlanKickoffs kickoffs(plan);
        for (int i = 0; i < kTaken; ++i) {
            const sim::PlannedKickoff* kickoff = kickoffs.Next();
            if (kickoff == nullptr) break;
            benchmark::DoNotOptimize(kickoff);
            ++taken;
        }
    }
    if (taken != kTaken * static_cast<long long>(state.iterations())) state.SkipWithError("the plan ran out of kickoffs");
    state.counters["kickoffs_per_second"] = benchmark::Counter(static_cast<double>(taken), benchmark::Counter::kIsRate);
    state.counters["plan_json_bytes"] = static_cast<double>(sim::PlanToJson(plan).dump().size());
}
BENCHMARK(BM_TakeKickoffs)->ArgName("kickoffs")->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
