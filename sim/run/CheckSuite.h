#pragma once
// The scenarios a plugin developer runs before trusting a change (flitpost-sim --check): each
// plays a short match of its own in a host folder of its own, and the suite gives one verdict.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "match/SimulatedMatch.h"
#include "options/SimOptions.h"

namespace sim {

struct CheckScenario {
    std::string name;
    std::string what;  // one line for the reader
    std::function<void(SimOptions&)> set;
};

// In the order they are played.
std::vector<CheckScenario> CheckScenarios();

// Plays every scenario with `base`'s seed, under `workDir`, printing a line for each to `out`;
// `stopRequested` is asked between ticks. Returns the exit status: 0 all held, 1 one broke, or
// 128 + the signal's number through `stopSignal` when stopped.
int RunCheckSuite(const SimOptions& base, const PluginFiles& plugins, const std::filesystem::path& workDir,
                  const std::function<int()>& stopSignal, std::FILE* out);

}  // namespace sim
