#pragma once
// The scenarios a plugin developer runs before trusting a change (flitpost-sim --check), as data:
// each is a short run given by what it sets on top of the program's defaults, played from the plan
// those options draw (ScenarioPlan), so that its events file records it like any run and replays it.
// Each names the situation it exists for and says, from what its run reached (ScenarioReach),
// whether the run got there: a change of timing that hollows a scenario out fails its test.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "options/SimOptions.h"
#include "run/RunPlan.h"
#include "run/ScenarioReach.h"

namespace sim {

struct CheckScenario {
    std::string name;
    std::string what;  // one line for the reader
    void (*set)(SimOptions& options);  // what it sets on top of the defaults, the seed left out
    std::string reaches;  // the situation it exists for, which its run must reach
    bool (*reached)(const ScenarioReach& reach);
};

// Kickoffs a scenario plays unless it says otherwise: long enough for every edge of a relocated
// goal to be shot at exactly, and half a unit either side, at least once.
inline constexpr int kKickoffsPerScenario = 12;

// In the order they are played.
std::vector<CheckScenario> CheckScenarios();

// The scenario called `name`, if there is one.
std::optional<CheckScenario> FindCheckScenario(const std::string& name);

// The scenario's plan with `seed`: the defaults, kKickoffsPerScenario kickoffs, then what it sets.
RunPlan ScenarioPlan(const CheckScenario& scenario, std::uint32_t seed);

}  // namespace sim
