#pragma once
// Shrinks a failing run (--shrink FILE): the smallest part of its plan (the header's) that fails the
// same way (its first violation of the same kind), by delta debugging over the plan's elements
// (PlanCuts: kickoffs or a window session's steps, games, settings, and each kickoff's change, views
// and shots): the result is
// 1-minimal, leaving out any one element left makes it hold or break another way. A kept kickoff
// plays as it did in the whole run, with the contents its match host sent carried from the
// recording. A candidate that fails another way is not taken; the summary says what else was met.
// Candidates are played by flitpost-sim (--plan) as a search's runs are (RunPlayers), as many at
// once as there are jobs, each with the time limit of the run it shrinks: a run that hung shrinks to
// a smaller one that hangs. The smallest run found is written as an events file that --replay plays again
// record for record.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "explore/ChildProcess.h"
#include "options/SimOptions.h"
#include "output/OutputRule.h"

namespace sim {

struct ShrinkSettings {
    std::filesystem::path input;
    OutputTarget output;
    int jobs = 1;
    double maxSeconds = 0.0;  // 0: no bound
    double runTimeout = 0.0;  // each candidate's limit; 0: the recorded run's, else calibrated (RunLimits)
    std::filesystem::path program;
    PlayInChild play;  // what a worker plays for each candidate (RunPlayers)
    std::optional<std::filesystem::path> plugin;
    std::optional<std::filesystem::path> relay;     // handed to each run, as --relay
    std::filesystem::path workDir;
    bool progress = false;
};

// Returns the exit status: 1 the shrunk run fails (as the original does), 2 the input is refused or
// a candidate could not be played, 128 + N when signal N stopped it (the smallest so far written).
int RunShrink(const ShrinkSettings& settings, const std::function<int()>& stopSignal, std::FILE* out);

}  // namespace sim
