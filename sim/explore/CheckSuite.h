#pragma once
// Plays the check scenarios (CheckScenarios) one after another, each in a host folder of its own,
// and gives one verdict. Each scenario plays its plan like any run (PlayRun), recorded into the
// work folder and keeping what its match host sent; one that breaks is played again with those
// contents carried (the same run) and recorded then, into `failuresDir`, with the command that
// replays it, so a suite that holds writes nothing there. A scenario that hangs is reported as
// broken at its time limit, its recording so far kept in `failuresDir` with its replay command,
// and the suite ends there: its process cannot go on. A
// stop signal that finds a scenario stuck in a plugin's hook ends the suite there too, as stopped.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "explore/ChildProcess.h"
#include "match/SimulatedMatch.h"
#include "output/OutputRule.h"
#include "run/CheckScenarios.h"

namespace sim {

struct CheckSuiteSettings {
    std::uint32_t seed = 1;
    PluginFiles plugins;
    std::optional<std::filesystem::path> pluginOption;  // --plugin as given, handed to each scenario
    std::optional<std::filesystem::path> relayOption;   // --relay as given, likewise
    std::filesystem::path workDir;
    std::filesystem::path failuresDir;
    std::optional<OutputTarget> junit;
    double runTimeout = 0.0;  // each scenario's limit (RunTimeLimit); 0: its plan's default
    // A scenario that hangs ends the process at its limit (a hook that never returns holds it), and
    // so does one that a stop signal finds stuck: what must go first (the work folder).
    std::function<void()> beforeHangExit;
    // Each broken scenario's kept file, of the first few, gets its pictures beside it, drawn by a
    // replay in a child (KeptPictures); builds with pictures only.
    bool keptPictures = false;
    std::filesystem::path program;  // flitpost-sim, for that replay
    PlayInChild play;               // what its worker plays (RunPlayers)
};

// Prints a line for each scenario to `out`; `stopSignal` is asked between ticks. Returns the exit
// status: 0 all held, 1 one broke, 128 + N stopped by signal N.
int RunCheckSuite(const CheckSuiteSettings& settings, const std::function<int()>& stopSignal, std::FILE* out);

}  // namespace sim
