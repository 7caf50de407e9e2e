#pragma once
// The scenarios a plugin developer runs before trusting a change (flitpost-sim --check), as data:
// each is a short run given by what it sets on top of the program's defaults, played from the plan
// those options draw (ScenarioPlan), so that its events file records it like any run and replays it.
#include <cstdint>
#include <string>
#include <vector>

#include "options/SimOptions.h"
#include "run/RunPlan.h"

namespace sim {

struct CheckScenario {
    std::string name;
    std::string what;  // one line for the reader
    void (*set)(SimOptions& options);  // what it sets on top of the defaults, the seed left out
};

// Kickoffs a scenario plays unless it says otherwise: long enough for every edge of a relocated
// goal to be shot at exactly, and half a unit either side, at least once.
inline constexpr int kKickoffsPerScenario = 12;

// In the order they are played.
std::vector<CheckScenario> CheckScenarios();

// The scenario's plan with `seed`: the defaults, kKickoffsPerScenario kickoffs, then what it sets.
RunPlan ScenarioPlan(const CheckScenario& scenario, std::uint32_t seed);

}  // namespace sim
