#pragma once
// The scenarios a plugin developer runs before trusting a change (flitpost-sim --check), as data:
// each is a short run given by the options it adds to the program's command line, so that its
// events file records it like any run and replays it.
#include <string>
#include <vector>

namespace sim {

struct CheckScenario {
    std::string name;
    std::string what;  // one line for the reader
    std::vector<std::string> arguments;  // what it sets, --seed left out
};

// Kickoffs a scenario plays unless it says otherwise: long enough for every edge of a relocated
// goal to be shot at exactly, and half a unit either side, at least once.
inline constexpr int kKickoffsPerScenario = 12;

// The scenario's whole command line but the seed: its own options, and --kickoffs unless it sets it.
std::vector<std::string> ScenarioArguments(const CheckScenario& scenario);

// In the order they are played.
std::vector<CheckScenario> CheckScenarios();

}  // namespace sim
