#pragma once
// The random search (--swarm): runs drawn from one master seed (SwarmDraw), each played by
// flitpost-sim (on POSIX by a worker, a copy of this process that plays run after run; RunPlayers),
// as many at once as there are jobs. The runs are numbered; which runs are played, and what each
// gives, depend on the master seed alone, never on the number of jobs: once a run breaks, no run
// after it starts (unless the search keeps going), the runs before it finish, and the first failing
// run by number is the one reported, with no run after it. A shard K/N plays the runs numbered K
// modulo N: N shards play together the runs of one search. A run past its time limit stops itself
// as hung (RunTimeLimit); one that outlives it by far, or that crashes or is killed, is a finding
// too, its plan kept. Each run's limit is calibrated from the runs already played unless one is
// given (RunLimits), so that a hang is found in seconds. A time bound starts no new run once it is
// past; a stop signal stops every run, each within a second even while a plugin's hook never
// returns, and reports what was found so far.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "explore/ChildProcess.h"
#include "output/OutputRule.h"

namespace sim {

struct SwarmSettings {
    std::uint32_t masterSeed = 1;
    int runs = 100;
    int jobs = 1;
    double maxSeconds = 0.0;  // 0: no bound
    bool keepGoing = false;
    int shardIndex = 0;  // this search plays the runs numbered shardIndex modulo shardCount
    int shardCount = 1;
    std::string shardSource;  // where the shard was given, when not by --shard: "TEST_SHARD_INDEX"
    double runTimeout = 0.0;  // handed to each run; 0: calibrated from the runs played (RunLimits)
    std::filesystem::path program;                  // flitpost-sim, started for each run on Windows
    PlayInChild play;                               // what a worker plays for each run (RunPlayers)
    std::optional<std::filesystem::path> plugin;    // handed to each run
    std::optional<std::filesystem::path> relay;     // handed to each run, as --relay
    std::filesystem::path workDir;                  // each run's files and host folders
    std::filesystem::path failuresDir;              // failing runs' events files are kept here
    std::optional<OutputTarget> junit;
    bool progress = false;  // a live line on standard error
    // Each finding whose events file is kept, of the first few, gets its pictures beside it
    // (KeptPictures); builds with pictures only.
    bool keptPictures = false;
};

// Plays the search, printing to `out`; `stopSignal` says which signal asked it to stop (0: none).
// Returns the exit status: 0 every run held, 1 one broke, 2 a run could not be played or an output
// failed, 128 + N when signal N stopped it.
int RunSwarm(const SwarmSettings& settings, const std::function<int()>& stopSignal, std::FILE* out);

}  // namespace sim
